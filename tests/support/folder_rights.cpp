/*
 * Lowers the calling thread's effective root capabilities for folder access with capget and capset
 * while the object lives, and restores the saved set afterwards; ok() tells whether lowering
 * succeeded.
 */
#include "support/folder_rights.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace ruzi::test {

FolderPermissionsApply::FolderPermissionsApply()
{
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;  // the calling thread
    if (::syscall(SYS_capget, &header_, saved_) != 0)
        return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    ok_ = ::syscall(SYS_capset, &header_, lowered) == 0;
}

FolderPermissionsApply::~FolderPermissionsApply()
{
    if (ok_)
        ::syscall(SYS_capset, &header_, saved_);
}

}  // namespace ruzi::test
