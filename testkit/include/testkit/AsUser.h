// A test run as root acting as a plain user would: root passes over any
// file's permissions, so a file of mode 0 or a folder of mode 0555 would
// stop nothing without this.
#pragma once

#include <linux/capability.h>

namespace testkit {

// Takes from the calling thread the power to pass over a file's permissions
// until it goes; as a plain user it changes nothing.
class AsUser {
public:
    AsUser();
    ~AsUser();
    AsUser(const AsUser&) = delete;
    AsUser& operator=(const AsUser&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
};

} // namespace testkit
