#include "core/interchange/channel_sheet.h"
