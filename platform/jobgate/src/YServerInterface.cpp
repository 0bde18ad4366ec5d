#include "jobgate/YServerInterface.h"

YServerInterface::YServerInterface() = default;

YServerInterface::~YServerInterface() = default;

void YServerInterface::StopServer()
{
    m_suspended = false;
}

void YServerInterface::SuspendServer()
{
    m_suspended = true;
}

void YServerInterface::ResumeServer()
{
    m_suspended = false;
}
