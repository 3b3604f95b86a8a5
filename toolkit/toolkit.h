// The window toolkit: forms, actions and controls on plain Win32.
#pragma once
#include "toolkit/actions.h"
#include "toolkit/art.h"
#include "toolkit/control.h"
#include "toolkit/controls.h"
#include "toolkit/editors.h"
#include "toolkit/form.h"
#include "toolkit/graphics.h"
#include "toolkit/image_list.h"
#include "toolkit/page_control.h"
#include "toolkit/picture_formats.h"
#include "toolkit/status_bar.h"
#include "toolkit/toolbar.h"
