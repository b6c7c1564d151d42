#pragma once

// Takes the lock that every Save of this program holds, from its look at the file to the end
// of the replacement, so that two of them never overlap and each sees the file that the one
// before it left: on the directory of the file it replaces, and on a file it writes in place,
// which all the file's names share wherever they stand. `descriptor` is the directory or the
// file, open. The lock is let go of when the descriptor is closed. Waits while another holds
// it; where the file system has no such locks, goes on without, no worse off than any other
// program.
void TakeSaveLock(int descriptor);
