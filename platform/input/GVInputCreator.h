#pragma once

class GVObject;

// The class factory's creator of the keyboard and mouse (class id 7).
GVObject* GVCreateInput();
