// The system's file calls that differ between Linux and Windows, with names in UTF-8 on both and every file in
// binary mode, so that a run writes the same bytes under the same names on either.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vk {

// A new file opened for writing, or -1 (errno set): never over a file or a link that is there already.
int CreateNewFile(const std::string& path);
// An existing file opened for reading, or -1 (errno set; EISDIR for a folder).
int OpenToRead(const std::string& path);
// An existing file opened for writing, without waiting for a named pipe's reader (ENXIO when it has none); -1
// with errno set otherwise. `regular` tells whether it is an ordinary file. Writes to it never wait either: a
// full pipe takes nothing (EAGAIN).
int OpenExistingToWrite(const std::string& path, bool& regular);
// Takes the lock on a whole ordinary file that only one process at a time may hold, until the file is closed;
// false (errno EWOULDBLOCK) at once when another holds it.
bool LockAlone(int descriptor);
// Writes all of `size` bytes, or false (errno set; ENOSPC when the disk takes no more).
bool WriteAll(int descriptor, const char* data, std::size_t size, std::size_t& done);
// Writes what the file takes of `size` bytes at once: the count, or -1 (errno set; EAGAIN when a pipe is full).
long WriteSome(int descriptor, const char* data, std::size_t size);
// Waits up to `timeoutMs` for a full pipe to take more.
void AwaitWritable(int descriptor, int timeoutMs);
// Reads up to `size` bytes: the count, 0 at the end, -1 (errno set) on failure.
long ReadSome(int descriptor, char* buffer, std::size_t size);
// Cuts the file to `length` bytes.
bool CutFile(int descriptor, std::int64_t length);
void CloseFile(int descriptor);
// Gives the file `from` the name `to`, in one step, over whatever `to` named before.
bool ReplaceName(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// A stream on the file, as fopen, its mode always binary.
std::FILE* OpenStream(const std::string& path, bool write);
// Makes the folder; true if it was made or is there already.
bool MakeFolder(const std::string& path);
// The path with every link and junction resolved, its separators '/'; empty (errno set) if a part is missing.
std::string ResolvedPath(const std::string& path);
// This process's number, for names of its own.
unsigned long ProcessNumber();

}  // namespace vk
