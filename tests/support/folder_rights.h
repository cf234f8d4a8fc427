#pragma once
// Folder permissions that hold for the calling thread even under root. While a
// FolderPermissionsApply lives, the thread runs without the capabilities that let root
// write into any folder (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER), so a
// read-only folder refuses a new file as it does for any user; they come back when it
// goes. For a user without them nothing changes.
#include <linux/capability.h>

namespace ruzi::test {

class FolderPermissionsApply {
public:
    FolderPermissionsApply();
    ~FolderPermissionsApply();
    FolderPermissionsApply(const FolderPermissionsApply&) = delete;
    FolderPermissionsApply& operator=(const FolderPermissionsApply&) = delete;

    // False when the capabilities could not be read or lowered.
    bool ok() const { return ok_; }

private:
    __user_cap_header_struct header_ {};
    __user_cap_data_struct saved_[2] {};
    bool ok_ = false;
};

}  // namespace ruzi::test
