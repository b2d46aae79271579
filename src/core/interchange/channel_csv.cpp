#include "core/interchange/channel_csv.h"
