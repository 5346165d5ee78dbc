#pragma once
// The one place the GL loader is included; engine headers outside render never see GL.
#include <epoxy/gl.h>
