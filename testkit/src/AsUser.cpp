/*
 * While an AsUser lives, CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH leave the effective set, so file
 * permissions apply; the destructor puts back the saved sets.
 */
#include "testkit/AsUser.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace testkit {

AsUser::AsUser()
{
    ::syscall(SYS_capget, &m_header, m_saved);
    __user_cap_data_struct less[2] = {m_saved[0], m_saved[1]};
    less[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ::syscall(SYS_capset, &m_header, less);
}

AsUser::~AsUser()
{
    ::syscall(SYS_capset, &m_header, m_saved);
}

} // namespace testkit
