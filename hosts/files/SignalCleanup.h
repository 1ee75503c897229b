// What a signal that ends the run must undo first: temporaries not yet renamed into place, and a file of a pair
// renamed while its partner is not. A fixed table, so that the signal handler needs no allocation and no lock.
#pragma once

namespace vk {

// A handle on one entry of the table; 0 when none could be taken (a full table, a name too long), in which case
// a signal leaves that file behind.
using CleanupEntry = int;

// On a signal, `name` in `folder` is removed. The folder's descriptor must stay open while the entry is held.
CleanupEntry RemoveOnSignal(int folder, const char* name);
// On a signal, `name` in `folder` is renamed back to `target` (a file a pair's first rename replaced, kept
// meanwhile under a second link), and removed if that rename does nothing.
CleanupEntry RestoreOnSignal(int folder, const char* name, const char* target);
// The entry is dropped: nothing happens to its file on a signal any more.
void ForgetOnSignal(CleanupEntry entry);

// From now on, SIGTERM, SIGINT and SIGHUP carry out the table and then end the program as they would have.
void CleanUpOnSignals();

}  // namespace vk
