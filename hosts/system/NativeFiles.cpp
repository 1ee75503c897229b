// The system's file calls on Linux (POSIX) and on Windows (the wide calls, names turned from UTF-8).
#include "hosts/system/NativeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>

#include "hosts/system/WideText.h"
#else
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace vk {

#ifdef _WIN32
namespace {

// The errno of the system's last error, as the C library would give it.
int ErrnoOfLastError() {
  // The last error is the thread's own and later system calls may replace it, so this must run
  // right after the call that failed.
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return EACCES;
  }
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set and would pass the directory test by itself, so it
  // is ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

// _O_CREAT with _O_EXCL checks and creates in one step, so a name already taken gives EEXIST;
// _O_NOINHERIT keeps the descriptor from child processes.
int CreateNewFile(const std::string& path) {
  return _wopen(WideOf(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int OpenToRead(const std::string& path) {
  const std::wstring wide = WideOf(path);
  const int descriptor = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  // The C library reports a folder as EACCES, the same as a refused file; asking for the
  // attributes tells the two apart.
  if (descriptor < 0 && errno == EACCES && IsFolder(wide)) errno = EISDIR;
  return descriptor;
}

int OpenExistingToWrite(const std::string& path, bool& regular) {
  const std::wstring wide = WideOf(path);
  const int descriptor = _wopen(wide.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
  if (descriptor < 0 && errno == EACCES && IsFolder(wide)) errno = EISDIR;
  // A failed open leaves `regular` false without asking for a handle; a pipe or a console has
  // another file type.
  regular = descriptor >= 0 && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) == FILE_TYPE_DISK;
  return descriptor;
}

// `done` is where writing starts as well as the count so far, so the caller sets it first, and
// after a failure it tells how much was written.
bool WriteAll(int descriptor, const char* data, std::size_t size, std::size_t& done) {
  while (done < size) {
    // _write takes an unsigned count but returns an int, so a piece stops at 1 GiB: 2.5 GiB goes
    // as 1, 1 and 0.5.
    const std::size_t piece = size - done < (1u << 30) ? size - done : (1u << 30);
    const int count = _write(descriptor, data + done, static_cast<unsigned>(piece));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(count);
  }
  return true;
}

bool LockAlone(int descriptor) {
  // The zeroed OVERLAPPED starts the range at offset 0, and the two MAXDWORD halves of the length
  // carry it past the end of any real file.
  OVERLAPPED whole{};
  if (LockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)),
                 LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole) != 0) {
    return true;
  }
  errno = EWOULDBLOCK;
  return false;
}

long WriteSome(int descriptor, const char* data, std::size_t size) {
  return _write(descriptor, data, static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30)));
}

void AwaitWritable(int, int timeoutMs) {
  // A pipe's writes wait here anyway: there is nothing to wait for.
  Sleep(static_cast<DWORD>(timeoutMs < 10 ? timeoutMs : 10));
}

long ReadSome(int descriptor, char* buffer, std::size_t size) {
  return _read(descriptor, buffer, static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30)));
}

bool CutFile(int descriptor, std::int64_t length) {
  return _chsize_s(descriptor, length) == 0;
}

void CloseFile(int descriptor) {
  _close(descriptor);
}

// MoveFileExW refuses a name in use unless told to replace it, and it reports through the last
// error, which is turned into errno here.
bool ReplaceName(const std::string& from, const std::string& to) {
  if (MoveFileExW(WideOf(from).c_str(), WideOf(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
  errno = ErrnoOfLastError();
  return false;
}

bool RemoveFile(const std::string& path) {
  return _wunlink(WideOf(path).c_str()) == 0;
}

std::FILE* OpenStream(const std::string& path, bool write) {
  return _wfopen(WideOf(path).c_str(), write ? L"wb" : L"rb");
}

bool MakeFolder(const std::string& path) {
  return _wmkdir(WideOf(path).c_str()) == 0 || errno == EEXIST;
}

// Access 0 asks for neither reading nor writing, and FILE_FLAG_BACKUP_SEMANTICS is what lets
// CreateFileW open a folder.
std::string ResolvedPath(const std::string& path) {
  // The folder itself is opened, and the system says where it really is, junctions and links followed.
  const HANDLE handle = CreateFileW(WideOf(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrnoOfLastError();
    return {};
  }
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  // A buffer too small gives the length needed with the closing null, a success the length without
  // it. A path of 300 characters returns 301 at first, then 300 into a buffer of 302.
  if (length >= final.size()) {
    final.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  }
  // Kept before CloseHandle, which may change the last error, and put back below for
  // ErrnoOfLastError to read.
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (length == 0 || length >= final.size()) {
    SetLastError(error);
    errno = ErrnoOfLastError();
    return {};
  }
  // Cuts off the unused nulls, which would otherwise become part of the path.
  final.resize(length);
  std::string resolved = Utf8Of(final);
  for (char& character : resolved) {
    if (character == '\\') character = '/';
  }
  return resolved;
}

unsigned long ProcessNumber() {
  return GetCurrentProcessId();
}

#else

// The process's umask takes its bits from 0666: with 022 the file gets 0644.
int CreateNewFile(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int OpenToRead(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  // Opening a folder to read succeeds here and only the reading would fail, so it is turned away
  // now. errno is set after close, which may change it.
  if (descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(descriptor);
    errno = EISDIR;
    return -1;
  }
  return descriptor;
}

int OpenExistingToWrite(const std::string& path, bool& regular) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  // The open's errno is kept over the fstat or stat that follows. When the open fails, the path is
  // asked instead, so an ordinary file without write permission gives -1 with `regular` true.
  const int cause = errno;
  struct stat status {};
  regular =
      (descriptor >= 0 ? fstat(descriptor, &status) : stat(path.c_str(), &status)) == 0 && S_ISREG(status.st_mode);
  errno = cause;
  return descriptor;
}

// The lock belongs to this opening of the file, so a second open of it is refused even within the
// same process.
bool LockAlone(int descriptor) {
  return flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

long WriteSome(int descriptor, const char* data, std::size_t size) {
  for (;;) {
    const ssize_t count = write(descriptor, data, size);
    // A signal that came before any byte was written is no failure, so the write is tried again;
    // EAGAIN goes back to the caller.
    if (count < 0 && errno == EINTR) continue;
    return static_cast<long>(count);
  }
}

void AwaitWritable(int descriptor, int timeoutMs) {
  pollfd ready{descriptor, POLLOUT, 0};
  poll(&ready, 1, timeoutMs);
}

bool WriteAll(int descriptor, const char* data, std::size_t size, std::size_t& done) {
  while (done < size) {
    const ssize_t count = write(descriptor, data + done, size - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = ENOSPC;
      return false;
    }
    // A write may take only a part: after 60 of 100 bytes the next one starts at byte 60 with 40
    // left.
    done += static_cast<std::size_t>(count);
  }
  return true;
}

long ReadSome(int descriptor, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = read(descriptor, buffer, size);
    if (count < 0 && errno == EINTR) continue;
    return static_cast<long>(count);
  }
}

bool CutFile(int descriptor, std::int64_t length) {
  return ftruncate(descriptor, static_cast<off_t>(length)) == 0;
}

void CloseFile(int descriptor) {
  close(descriptor);
}

// rename works only within one file system; across two it fails with EXDEV.
bool ReplaceName(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
  return unlink(path.c_str()) == 0;
}

std::FILE* OpenStream(const std::string& path, bool write) {
  return std::fopen(path.c_str(), write ? "wb" : "rb");
}

bool MakeFolder(const std::string& path) {
  return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

std::string ResolvedPath(const std::string& path) {
  // Given no buffer, realpath allocates the result with malloc, so it is released with free, also
  // if building the string throws.
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

unsigned long ProcessNumber() {
  return static_cast<unsigned long>(getpid());
}

#endif

}  // namespace vk
