#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "call_faults.h"
#include "phrases/phrase_table.h"

// Runs a Save of `table` to `target` in a forked child, with `arm` making its faults first,
// and tells how the child ended: "killed", "saved" or "not saved".
std::string SaveInChild(CPhraseTable& table, const std::string& target,
                        const std::function<void(std::vector<std::unique_ptr<CallFault>>&)>& arm);

// Leaves what a Save killed while it writes a file in place leaves behind: `target`, which
// must have a second name and old contents of less than a megabyte, then holds only those
// lines of the contents of `table` (more than a megabyte: AddGenerated of 70,000 entries) that
// fit into the first megabyte, and the copy of its old contents lies beside it. "killed" when
// it went so.
std::string KillSaveWhileWritingInPlace(CPhraseTable& table, const std::string& target);
