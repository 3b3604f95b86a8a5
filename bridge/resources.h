// Resource ids of quorvin-bridge.exe (bridge.rc).
#pragma once
#define kWebPageResource 101
