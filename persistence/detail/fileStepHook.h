#pragma once

// A function called before every change that the save transaction makes on disk (renames,
// copies, deletions). Tests use it to stop a commit at a chosen step; it is unset otherwise.
using FileStepHook = void (*)();

void setFileStepHook(FileStepHook hook) noexcept;
void runFileStepHook();
