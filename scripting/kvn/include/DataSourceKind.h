// Where the content of a text or bar code comes from. One numbering for the
// parsers that build the commands, the label session that reads them and the
// drawing library that prints them: its own data-source numbers.
#pragma once

#include "easel/YDrawObj.h"

enum DataSourceKind {
    DATA_SOURCE_FIXED = DATASOURCE_FIXED,
    DATA_SOURCE_SEQUENCE = DATASOURCE_SEQUENCE,
    DATA_SOURCE_DATE_TIME = DATASOURCE_DATETIME,
    DATA_SOURCE_PROMPT = DATASOURCE_PROMPT,
};
