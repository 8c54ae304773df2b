#include "game/obstacles/FiresParent.h"
