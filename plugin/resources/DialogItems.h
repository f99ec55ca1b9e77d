/* The dialogs' resource numbers and item numbers, written once for the
 * resource script (Kestrow.rc), which lays the dialogs out, and for the
 * plug-in's code, which reaches their items by number. The resource
 * compiler reads this file through the C preprocessor: #define lines only.
 */
#ifndef KESTROW_RESOURCES_DIALOGITEMS_H
#define KESTROW_RESOURCES_DIALOGITEMS_H

#define kMainDialogId 16000
#define kAboutDialogId 18000

/* Buttons; OK is item 1 of both dialogs. */
#define kItemOk 1
#define kItemCancel 2
#define kItemAbout 5

/* Relative mode: the margins, the uniformity checkboxes and its units popup. */
#define kItemTop 16001
#define kItemLeft 16002
#define kItemBottom 16003
#define kItemRight 16004
#define kItemUniform 16005
#define kItemBoth 16010
#define kItemRelativeUnits 16011
#define kItemHorizontal 16014
#define kItemVertical 16015

/* The size labels: new size (either mode) and the document's size. */
#define kItemNewWidthLabel 16017
#define kItemNewHeightLabel 16018
#define kItemCurrentWidthLabel 16019
#define kItemCurrentHeightLabel 16020

/* The anchor grid: anchor n (1 to 9, row by row from the top left) is item
 * kItemAnchorBase + n. */
#define kItemAnchorBase 16020
#define kItemAnchorCentre 16025

/* Absolute mode: the new size, its units popup; the two mode radios. */
#define kItemWidth 16030
#define kItemHeight 16031
#define kItemAbsoluteUnits 16032
#define kItemAbsolute 16034
#define kItemRelative 16035

/* The About box: the rule, headings, credits and notice, and the web page
 * address the set-up fills in. */
#define kItemAboutRule 18005
#define kItemAboutHeadings 18010
#define kItemAboutCredits 18011
#define kItemAboutNotice 18012
#define kItemWebAddress 18002

#endif
