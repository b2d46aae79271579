#include "core/interchange/document_diff.h"
