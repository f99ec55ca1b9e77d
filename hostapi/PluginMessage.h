/* Kestrow host interface: the entry point, its message record and the
 * action parameters record of a "Do It" call. */
#ifndef KESTROW_HOSTAPI_PLUGINMESSAGE_H
#define KESTROW_HOSTAPI_PLUGINMESSAGE_H

#include <stddef.h>

#include "BasicSuite.h"

HOSTAPI_EXTERN_C_BEGIN

/* Play option values of the action parameters record. */
enum { kPlayWithDialog = 1, kPlayWithoutDialog = 2 };

/* The action parameters record, owned by the host for the whole call.
 * The plug-in may replace `descriptor` with one it made; from then on the
 * host owns that one too. The descriptor it replaced stays the host's. */
typedef struct ActionParameters {
    int32_t playOption;                /* 1: show the dialog; anything else: run without it */
    int32_t recordOption;              /* set to 0 by the plug-in when it records */
    ActionDescriptorHandle descriptor; /* parameters played in, and recorded out; may be null */
} ActionParameters;

/* The message record. On the 32-bit target every field is one 32-bit word;
 * words 0 and 2 are the host's and not read by the plug-in. */
typedef struct PluginMessage {
    void* reserved0;
    PluginRef pluginRef;               /* word 1: the host's handle for this module */
    void* reserved2;
    const BasicSuite* basicSuite;      /* word 3: may be null in a faulty host */
    ActionParameters* actionParameters; /* word 4: only for "PS Photoshop" / "Do It" */
} PluginMessage;

/* What the entry point returns besides 0 (success) and a failed host
 * operation's status, widened. 'Parm' and '!IMP' are four-character codes. */
enum {
    kPlugStatusCancelled = -128,             /* the user cancelled the main dialog */
    kPlugStatusSuiteMissing = -30900,        /* a host suite was not acquired, or the message has no basic suite */
    kPlugStatusParameterMissing = 0x5061726D, /* 'Parm': a required output or argument is missing */
    kPlugStatusNotImplemented = 0x21494D50   /* '!IMP': a descriptor item type the plug-in does not read */
};

/* The module's one export. caller and selector are zero-terminated texts
 * ("SP Interface"/"About", "PS Photoshop"/"Do It"); returns 0 on success,
 * else one of the statuses above. */
typedef PlugStatus(HOSTCALL* PluginMainProc)(const char* caller, const char* selector, void* message);

#define KESTROW_ENTRY_POINT_NAME "PluginMain"

/* Both records are read across the boundary by offset: the same layout on
 * the 32-bit Windows target (words of 4 bytes) and 64-bit builds (8). */
#ifdef __cplusplus
#define HOSTAPI_LAYOUT(name, holds) static_assert(holds, #name)
#else
#define HOSTAPI_LAYOUT(name, holds) typedef char HostApiLayout_##name[(holds) ? 1 : -1]
#endif
HOSTAPI_LAYOUT(PointerIs4Or8Bytes, sizeof(void*) == 4 || sizeof(void*) == 8);
HOSTAPI_LAYOUT(ParametersPlayOption, offsetof(ActionParameters, playOption) == 0);
HOSTAPI_LAYOUT(ParametersPlayOptionSize, sizeof(((ActionParameters*)0)->playOption) == 4);
HOSTAPI_LAYOUT(ParametersRecordOption, offsetof(ActionParameters, recordOption) == 4);
HOSTAPI_LAYOUT(ParametersRecordOptionSize, sizeof(((ActionParameters*)0)->recordOption) == 4);
HOSTAPI_LAYOUT(ParametersDescriptor, offsetof(ActionParameters, descriptor) == 8);
HOSTAPI_LAYOUT(ParametersSize, sizeof(ActionParameters) == (sizeof(void*) == 4 ? 12 : 16));
HOSTAPI_LAYOUT(MessageReserved0, offsetof(PluginMessage, reserved0) == 0);
HOSTAPI_LAYOUT(MessagePluginRef, offsetof(PluginMessage, pluginRef) == 1 * sizeof(void*));
HOSTAPI_LAYOUT(MessageReserved2, offsetof(PluginMessage, reserved2) == 2 * sizeof(void*));
HOSTAPI_LAYOUT(MessageBasicSuite, offsetof(PluginMessage, basicSuite) == 3 * sizeof(void*));
HOSTAPI_LAYOUT(MessageActionParameters, offsetof(PluginMessage, actionParameters) == 4 * sizeof(void*));
HOSTAPI_LAYOUT(MessageSize, sizeof(PluginMessage) == 5 * sizeof(void*));
#undef HOSTAPI_LAYOUT

HOSTAPI_EXTERN_C_END

#ifdef __cplusplus
static_assert(kPlugStatusParameterMissing == static_cast<PlugStatus>(FourCC("Parm")), "'Parm'");
static_assert(kPlugStatusNotImplemented == static_cast<PlugStatus>(FourCC("!IMP")), "'!IMP'");
#endif

#endif
