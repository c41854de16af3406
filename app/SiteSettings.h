// The site's addresses and names: the table lives with the dialogs that
// show them (app/ui/SiteSettings.h).
#pragma once

#include "app/ui/SiteSettings.h"
