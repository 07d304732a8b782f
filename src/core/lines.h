// The language lines by name: each names the line of LNG/*.txt (1 to 300) that holds the text.
// The numbers are those of the files and never change; the lines marked unused hold "-".
#pragma once
#include <QString>
#include <QStringList>

// Language line n (1 to 300) of `lines` (entry 0 holds line 1); empty when the file had no
// such line.
inline QString languageLine(const QStringList& lines, int n) {
  return n >= 1 && n <= lines.size() ? lines.at(n - 1) : QString();
}

enum LanguageLine : int {
  // menus
  kLineSettings = 1,       // the menu item and the settings dialog's caption
  kLineConnect = 2,        // the connect menu while not connected
  kLineConnectObex = 3,    // connect for file work
  kLineConnectOther = 4,   // connect for SMS work
  kLineCommunication = 5,  // settings: the group of the port for file and SMS work
  // connecting dialog
  kLinePortLabel = 6,
  kLineSpeedLabel = 7,
  kLineConnecting = 8,
  // list columns
  kLineNameColumn = 9,
  kLineSizeColumn = 10,
  kLineDateColumn = 11,
  kLineNumberColumn = 12,
  kLineTextColumn = 13,
  // SMS page
  kLineFilter = 14,
  kLineReceivedRead = 15,
  kLineStoredSent = 16,
  kLineStoredUnsent = 17,
  kLineLoadSms = 18,
  kLineNewSms = 19,
  kLineReply = 20,
  kLineForward = 21,
  kLineDelete = 22,  // also the F8 button and the popup item
  kLineExport = 23,
  // file commands
  kLineCopy = 24,
  kLineEdit = 25,
  kLineRefresh = 26,
  kLineRename = 27,
  kLineNewFolder = 28,
  // pages
  kLineFileManagerPage = 29,
  kLineSmsPage = 30,
  kLineCalendarPage = 31,
  kLineContactsPage = 32,
  // memory and drive labels
  kLineFree = 33,
  kLineTotal = 34,
  kLineDriveUnknown = 35,
  kLineDriveNoRoot = 36,
  kLineDriveRemovable = 37,
  kLineDriveFixed = 38,
  kLineDriveRemote = 39,
  kLineDriveCdRom = 40,
  kLineDriveRamDisk = 41,
  kLineDesktopFolder = 42,
  // status bar and connect menu
  kLineNotConnected = 43,
  kLineOffline = 44,
  kLineConnected = 45,
  kLineDisconnect = 46,
  // messages
  kLineErrorPrefix = 47,  // before every message of the failure path
  kLineNoMessages = 48,
  kLineNoUserFolders = 49,
  kLineCannotEditFolder = 50,
  kLineAskDeletePC = 51,
  kLinePCFolderNotDeleted = 52,
  kLineCannotDelete = 53,  // after a name
  kLineAskCopy = 54,
  kLineAlreadyExists = 55,  // after a path and name
  kLineRenameFailed = 56,
  // 57 unused
  kLinePortClosed = 58,
  kLineJavaInstallerTitle = 59,     // the Java installer's title
  kLineJavaGameInstalledInto = 60,  // before the phone folder a game went into
  kLineAskDeletePhone = 61,
  kLineNewFolderName = 62,
  kLineNewNameFor = 63,  // before a name
  kLineConnectFailed = 64,
  // 65 unused
  kLineCannotOpenFile = 66,  // before a path
  // transfer dialog
  kLineSendingAttributes = 67,
  kLineDownloading = 68,
  kLineDeletingOnPhone = 69,
  kLineRenamingOnPhone = 70,
  kLineFrom = 71,
  kLineNewName = 72,
  kLineTo = 73,
  kLineCreatingFolder = 74,
  kLineLanguage = 75,  // settings: before the language choice
  kLineUploading = 76,
  // overwrite question
  kLineYes = 77,
  kLineYesToAll = 78,
  kLineNo = 79,
  kLineNoToAll = 80,
  kLineCancel = 81,
  // transfers
  kLineTransferUnfinished = 82,
  kLineCannotDownload = 83,  // after a name
  kLineNotEnoughSpace = 84,
  kLineReceivedUnread = 85,
  kLineAllMessages = 86,
  kLinePhonePathTooLong = 87,
  kLineDocumentsFolder = 88,
  kLinePCFolderNotCreated = 89,
  // SMS compose window
  kLineTextTooLong = 90,
  kLineNumberLength = 91,
  kLineMessageHandedOver = 92,
  kLineServiceCentreNumber = 93,
  kLineChangeServiceCentre = 94,
  kLineClose = 95,
  kLineComposeDelete = 96,
  kLineStore = 97,
  kLineSend = 98,
  kLineValidity = 99,
  kLineDays = 100,
  kLineHours = 101,
  kLineDeliveryReport = 102,
  kLineCharacters = 103,
  kLineSmsToSend = 104,
  kLineStoreToSend = 105,
  kLineStoreToPhone = 106,
  // favourites, preview, settings
  kLineAddCurrentFolder = 107,
  kLineSmsPreview = 108,
  kLinePortNamePrompt = 109,
  kLineFavouriteFolders = 110,
  kLineJavaInstallation = 111,
  // lines beyond the designed 111
  kLineRemoveFavourite = 112,   // the favourite menus: removing a favourite
  kLineSettingsNotSaved = 113,  // before the settings file's path
  kLineProtocolTrace = 114,     // the menu item and the caption of the trace window
  // phone file commands
  kLinePhoneRefusedDelete = 115,       // after a name: a delete the phone answered with a refusal
  kLinePhoneRefusedRename = 116,       // after a name: a rename the phone refused
  kLinePhoneRefusedNewFolder = 117,    // after a name: a new folder the phone refused
  kLinePhoneRefusedUpload = 118,       // after a name: an upload the phone refused
  kLineAskDeleteFolderContents = 119,  // after a folder name: the question before a whole tree is deleted
  kLineConnectObexFirst = 120,         // a phone command while the window is not connected for file work
  // the Java installer's .jad made from a manifest: each before a path
  kLineJarDamaged = 121,             // the .jar is no zip archive, or its manifest is damaged
  kLineJarWithoutManifest = 122,     // the .jar holds no META-INF/MANIFEST.MF
  kLineManifestNotAttributes = 123,  // the manifest is not made of "Name: value" lines
  // the compose window's send and store, and the SMS page's requests
  kLineSmsNoAnswer = 124,    // the phone did not answer a line of the send, the store or a request
  kLineSmsRefused = 125,     // before the phone's final result code
  kLineSmsStillObex = 126,   // the phone answered in OBEX mode after the escape
  kLineNumberForm = 127,     // the destination number's expected form
  kLineMessageStored = 128,  // the phone stored the message
  kLineDiscardText = 129,    // Escape with a typed text
  // 130 and 131 hold "-"
  kLineAskDeleteSms = 132,   // before the message it names
  kLineSmsNotDeleted = 133,  // before the phone's answer, or line 124 or 126
  kLineReplyToName = 134,    // why Reply is off for a sender that is a name
  // the settings' "..." buttons: why a typed port name is refused
  kLinePortNameMissing = 135,
  kLinePortNameTooLong = 136,   // "%1": the longest path the system opens, in characters
  kLinePortNameNotAPath = 137,  // before the name as typed
  // 138 and 139 hold "-"
  // what the phone lists and sends
  kLineListingDamaged = 140,   // a phone listing with entries that could not be read
  kLineNameTooLong = 141,      // before a phone name too long for its request
  kLineNameNotSendable = 142,  // before a phone name with a NUL, "/" or "\\" in it
  kLineListingTooLong = 143,   // a phone listing that passed the cap on its size
  kLineDownloadOverrun = 144,  // before a file the phone sent more of than it announced
  // 145 holds "-"
  // waits that end: an answer cut short, a phone that went quiet
  kLineAnswerIncomplete = 146,  // an answer that stopped coming before its end
  kLinePhoneSilent = 147,       // a listing request, or the connecting dialog, the phone left unanswered
  kLineTransferWaiting = 148,   // in the transfer window while the phone says nothing
  // 149 and 150 hold "-"
  kLineSmsListingRefused = 151,  // "%1": the listing command, "%2": the phone's answer
  // folder trees on the phone
  kLinePhoneRefusedFolder = 152,   // before a phone path: entering a folder the phone would not open
  kLinePhoneRefusedFolders = 153,  // before the phone paths a copy or a delete could not open
  kLineCopyTooDeep = 154,          // before the phone path where a folder-tree copy stopped
  kLineCopyingFolder = 155,        // the caption of a folder-tree copy's progress window
  kLineCannotCreateFolder = 156,   // before the PC folder a copy could not create
  // The transfer window's figures.
  kLineFileBytes = 157,     // "%1 of %2 bytes (%3 %)": the current file's bytes done, total, percent
  kLineSpeedAndLeft = 158,  // "%1 KiB/s, %2 left": the speed and the time left
  kLineCommandFiles = 159,  // "File %1 of %2, %3 of %4 bytes in all": the whole command
  // reading messages and their export
  kLineSmsDamaged = 160,          // the text cell of a listed message whose data does not decode
  kLineSmsListingCutShort = 161,  // a listing the phone ended with an error after some messages
  kLineExportCsvFilter = 162,     // the save dialog's filter for the CSV export
  kLineExportXlsFilter = 163,     // the save dialog's filter for the spreadsheet export
  kLineExportFileName = 164,      // the export's proposed file name, without its extension
  kLineCsvIndex = 165,            // the CSV header of the message's index
  kLineCsvParty = 166,            // the CSV header of the sender or recipient
  kLineCsvStatus = 167,           // the CSV header of the message's status
  // a phone folder tree deleted, a manifest made into a .jad
  kLineDeleteTooDeep = 168,     // before the phone path where a folder-tree delete stopped
  kLineDeletingFolder = 169,    // the caption of a folder-tree delete's progress window
  kLineManifestTooLarge = 170,  // "%1": the most MiB a manifest may have; before the file it came from
  // What a question acts on: the forms of a count, "|" between them (one, a few, many).
  kLineFileCount = 171,      // "%1 file|%1 files"
  kLineFolderCount = 180,    // "%1 folder|%1 folders"
  kLineCountAndCount = 184,  // "%1 and %2": the files and the folders
  // the compose window's long and Unicode messages
  kLineKeepDiacritics = 172,   // the check box that sends the text as typed, in UCS-2 where it must
  kLineTooManyParts = 173,     // a text longer than six parts
  kLinePartFailed = 174,       // "%1": the part that did not go through, "%2": the count of parts
  kLineSelectionStatus = 182,  // under each pane: "%1 of %2 selected, %3" (rows, all rows, bytes)
  // the SMS page while not connected, and a message to several numbers
  kLineSmsConnectFirst = 175,   // Load, New SMS or Back up while the port is closed
  kLineSmsLoadFirst = 176,      // Back up with no message listed
  kLineRecipientLeftOut = 177,  // a number the message did not go to: the phone stopped at an earlier one
  // the contacts page: the delete question that names the entry, and the end of a list cut short
  kLineAskDeleteContact = 178,  // "%1": the entry's name, "%2": its number
  kLineAndMore = 179,           // "%1": the entries of a list not shown
  // the panes' habits and every word in the user's language
  kLineMemoryReadFailed = 186,   // the phone's memory figures could not be read
  kLinePacketNameTooLong = 187,  // before a name too long for the phone's requests
  kLineRequestTooLong = 181,     // "%1": a request's bytes, "%2": the most the phone takes
  kLineConnectOtherTip = 188,    // tooltip and status tip of "Connect -> Other"
  kLineRootFolderTip = 189,      // tooltip of the "\\" buttons
  kLineParentFolderTip = 190,    // tooltip of the ".." buttons
  kLineDeleteToTrash = 191,      // under the PC delete question where there is a trash
  kLineDeleteIsFinal = 192,      // under the PC delete question where there is none
  kLineNoTextEditor = 193,       // F4 when no text editor can be started
  kLineNoProgramFor = 183,       // before the file that no program is set up to open
  kLineSelectMask = 185,         // keypad +: the mask of the rows to select
  kLineDeselectMask = 209,       // keypad -: the mask of the rows to deselect
  kLineOverwriteFiles = 210,     // the overwrite question's "existing|copied" file before its size and date
  kLineJavaMissingJad = 194,     // the installer's warning, its first line ...
  kLineJavaMissingJad2 = 195,    // ... and its second
  kLineJavaInstruction = 196,    // what to do in the installer
  kLineJavaCreateNewJad = 197,   // the .jad can be made from the manifest
  kLineJavaNoManifest = 198,     // the manifest could not be read
  kLineJavaInstalledInto = 199,  // before the phone folder the pair went into
  kLineJavaInstallFailed = 200,  // before why the install failed
  kLineJavaKind = 201,           // the group of the kinds of installation
  kLineJavaGame = 202,
  kLineJavaApplication = 203,
  kLineJavaCreate = 204,   // the button that makes the .jad
  kLineJavaInstall = 205,  // the install button and the popup item
  kLineJavaClose = 206,
  kLineJavaNoPhoneFolder = 207,  // why the install cannot start: the phone pane shows the root
  kLineJavaCancelled = 208,      // the user cancelled the install at an overwrite question
  // the contacts page and its edit dialog
  // 211 holds "-"
  kLineContactBookColumn = 212,         // the list's column of the book an entry is in
  kLineContactIndexColumn = 213,        // ... of its index in the book
  kLineContactNameColumn = 214,         // ... of its name
  kLineContactNumberColumn = 215,       // ... of its number
  kLineContactSearch = 216,             // before the search box
  kLineContactsLoad = 217,              // the buttons: load both books
  kLineContactNew = 218,                // new entry (Ins)
  kLineContactEdit = 219,               // edit the entry (F2, double-click)
  kLineContactDelete = 220,             // delete the selected entries (Del)
  kLineCopyToPhone = 221,               // copy the selected entries into the phone's book
  kLineCopyToSim = 222,                 // ... into the SIM's
  kLineContactsImport = 223,            // read a vCard file into a book
  kLineContactsExport = 224,            // write the list as a vCard file
  kLineBookSim = 225,                   // the SIM's book, as the list and the dialog name it
  kLineBookPhone = 226,                 // the phone's own book
  kLineContactsNoAnswer = 227,          // "%1": the command the phone did not answer
  kLineContactsRefused = 228,           // "%1": the command, "%2": the phone's error answer
  kLineContactNameTooLong = 229,        // "%1": the most characters the book holds
  kLineContactNumberTooLong = 230,      // "%1": the most digits the book holds
  kLineContactNumberNotDialable = 231,  // the characters a number may hold
  kLineContactNoNumber = 232,           // an entry without a number
  kLineContactNameCharacters = 233,     // "%1": the characters of the name the book cannot hold
  kLineBookFull = 234,                  // "%1": how many entries did not fit
  kLineAskDeleteContacts = 235,         // the question before a delete
  kLineContactDialog = 236,             // the edit dialog's title
  kLineContactDialogBook = 237,         // its labels: the book
  kLineContactDialogName = 238,         // the name
  kLineContactDialogNumber = 239,       // the number
  kLineContactNameLimit = 240,          // "%1": the longest name, beside the name field
  kLineContactNumberLimit = 241,        // "%1": the longest number, beside the number field
  kLineContactsUnreadable = 242,        // "%1": how many lines of a listing were left out
  kLineNoPhoneBooks = 243,              // the phone offers neither book
  kLineContactEntry = 244,              // "%1": the entry's name, "%2": its number; before why it fails
  kLineVCardFilter = 245,               // the file dialogs' filter of vCard files
  kLineVCardFileName = 246,             // the export's proposed file name, without its extension
  kLineNotAVCard = 247,                 // "%1": the file read
  // 248 holds "-"
  kLineImportOutcome = 249,          // "%1" imported, "%2" skipped, "%3" without a number, "%4" numbers left out
  kLineVCardTooLarge = 250,          // "%1": the most MiB an import reads, "%2": the file
  kLineVCardPropertyTooLong = 251,   // "%1": the most KiB of a name or number, "%2": the card's place, "%3": the file
  kLineVCardCardsBeyondLimit = 252,  // "%1": the cards not read, "%2": the most cards read; after the outcome

  // an import's questions: the book, and the names too long for it
  kLineImportWhichBook = 253,     // its buttons are the books' names and Cancel
  kLineImportNamesTooLong = 254,  // "%1": the book, "%2": its longest name; before the names longer
  kLineShortenToFit = 255,        // the button that cuts the names at the book's length

  // the backup of the whole phone (Connect menu); lines 256 to 280
  kLineBackupItem = 256,          // the Connect menu's item
  kLineBackupChooseFolder = 257,  // the title of the question for the PC folder
  kLineBackupFolderWord = 258,    // the dated folder's first word: "Backup 2026-12-25 22-41"
  kLineBackupIsIn = 259,          // "%1": the dated folder; the summary's first line
  // 260 holds "-"
  kLineBackupIdentityDone = 261,  // "%1": manufacturer, model and serial number
  kLineBackupMessagesDone = 262,  // "%1": the messages written
  kLineBackupContactsDone = 263,  // "%1": the contacts written
  kLineBackupInfoDone = 264,      // backup.txt was written
  // 265 holds "-"
  kLineBackupIdentityFailed = 266,  // "%1": why the identification was not read
  kLineBackupMessagesFailed = 267,  // "%1": why the messages' part failed
  kLineBackupContactsFailed = 268,  // "%1": why the contacts' part failed
  kLineBackupInfoFailed = 269,      // "%1": why backup.txt was not written
  kLineBackupFilesStopped = 270,    // the copy of the files ended before its end
  kLineBackupNoMemoryFolder = 271,  // "%1": mmc or user, missing from the phone's root
  kLineBackupManufacturer = 272,    // backup.txt's captions: the manufacturer,
  kLineBackupModel = 273,           // the model,
  kLineBackupSerialNumber = 274,    // the serial number,
  kLineBackupDate = 275,            // the date of the backup,
  kLineBackupFileCount = 276,       // the files,
  kLineBackupByteCount = 277,       // their bytes,
  kLineBackupMessageCount = 278,    // the messages,
  kLineBackupContactCount = 279,    // the contacts
  kLineBackupNotBackedUp = 280,     // backup.txt: stands for the count of a part that failed
  // what the backup says of each memory, and of a full PC disk; lines 281 to 287
  kLineDiskFull = 281,                // "%1": the PC folder, "%2": the bytes free on its disk
  kLineFolderNotListed = 282,         // before a phone path: a folder whose listing never came
  kLineBackupMemoryDone = 283,        // "%1": mmc or user, "%2": the files copied, "%3": their bytes
  kLineBackupMemoryFailed = 284,      // "%1": mmc or user, "%2": why nothing of it was backed up
  kLineBackupMemoryIncomplete = 285,  // "%1" to "%3" as 283, "%4": what is missing and why
  kLineBackupNoneCopied = 286,        // "%1": the files the phone listed in the memory
  kLineBackupFilesNotGiven = 287,     // before the phone paths of the files the phone would not give
  // an import's names too long for the book: the choice, and what the outcome lists
  kLineLeaveThemOut = 288,     // the button that leaves the entries out
  kLineImportLeftOut = 289,    // before the entries the book cannot hold, each with why
  kLineImportShortened = 290,  // "%1": the book's longest name; before the names cut to it

  // reading the phone books: its progress, its stop, and what a hostile phone makes it say
  kLineContactsReading = 291,  // "%1": the book, "%2": the index read, "%3": the book's last, "%4": entries so far
  kLineContactsStop = 292,     // the Stop button while the books are read
  kLineContactsStopped = 293,  // "%1": the entries read before Stop
  kLineBookCut = 294,          // "%1": the book, "%2"-"%3": the range it claims, "%4": the most indexes read
  kLineAnswerTooLong = 295,    // "%1": the command whose answer passed the line's cap
  kLineBookRefused = 296,      // "%1": the book, "%2": the command, "%3": the phone's answer

  kLineShortenOrLeaveOut = 297,  // the import's question after the names too long
  // 298 to 300 hold "-"
};
