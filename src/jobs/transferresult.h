// How a transfer job ended, as its starter reads it.
#pragma once

namespace TransferResult {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;         // closed, failed, or the user said No
inline constexpr int kFolderRefused = 4;  // the walk met a folder the phone would not open
inline constexpr int kTooMuch = 7;        // an upload the phone stopped answering, a download too big
inline constexpr int kPathLong = 9;       // the phone path and the name exceed 71 characters
inline constexpr int kRefused = 10;       // the phone answered the job's request with a refusal
inline constexpr int kOverrun = 11;       // a download of more data than the phone announced
inline constexpr int kPcUnwritable = 12;  // a download the PC file could not take: the line is fine
inline constexpr int kPcDiskFull = 13;    // the same, because the PC disk is full
}  // namespace TransferResult
