/* Every header of the host interface compiled as C99: the interface stays
 * plain C, and the records' layout checks hold on every target built. */
#include "ActionSuites.h"
#include "BasicSuite.h"
#include "DialogSuites.h"
#include "HostTypes.h"
#include "PluginMessage.h"
