#pragma once
// The logging stand-in lives beside the attribution SDK's implementation it replaces.
#include "services/m_adjust_tacking_impl.h"
