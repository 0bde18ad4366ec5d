// Where the content of a text or bar code comes from. One numbering for the
// parsers that build the commands and for the label session that reads them;
// the drawing library numbers its data sources the same way.
#pragma once

enum DataSourceKind {
    DATA_SOURCE_FIXED = 0,
    DATA_SOURCE_SEQUENCE = 1,
    DATA_SOURCE_DATE_TIME = 2,
    DATA_SOURCE_PROMPT = 3,
};
