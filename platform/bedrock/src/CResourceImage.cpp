#include "bedrock/CResourceImage.h"

CResourceImage::CResourceImage(UINT id, bool, int) : m_id(id)
{
    LoadFromResource(nullptr, id);
}
