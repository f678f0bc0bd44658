#pragma once

#include <juce_core/juce_core.h>

// An exclusive advisory lock on a folder, shared by every instance of the plug-in
// in any process of any user who can read the folder: held while a file in it
// that instances share is read, changed and written back, so none writes over
// another's change. The folder itself is locked, so no lock file appears in it.
// It waits up to the timeout for another holder; a lock that cannot be had (no
// such folder, a holder that hangs) leaves isHeld() false, and the caller goes on
// unlocked rather than drop the user's change.
class FolderLock
{
public:
    explicit FolderLock (const juce::File& folder, int timeoutMs = 3000);
    ~FolderLock();

    bool isHeld() const noexcept { return descriptor >= 0; }

    FolderLock (const FolderLock&) = delete;
    FolderLock& operator= (const FolderLock&) = delete;

private:
    int descriptor = -1;
};
