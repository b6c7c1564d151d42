#pragma once

// Takes the lock that every Save of this program holds on the directory of the file it
// replaces, open as `directory`, from its look at the file to the end of the replacement, so
// that two of them never overlap and each sees the file that the one before it left. It is
// let go of when the descriptor is closed. Waits while another holds it; where the file system
// has no locks on directories, goes on without, no worse off than any other program.
void TakeSaveLock(int directory);
