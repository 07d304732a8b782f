// SmsPage: the SMS page of the main window: its controls, the message list loaded from the
// phone, sorting and preview, delete, the spreadsheet export, and the openers of the compose
// window. It asks the phone through an SmsLine and knows nothing of the window it sits in.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <vector>

#include "at/smsrows.h"
#include "core/contact.h"
#include "core/phonenumber.h"
#include "sms/smsline.h"

class QGroupBox;
class QHeaderView;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TForm7;

class SmsPage : public QObject {
  Q_OBJECT
 public:
  // Builds the controls on `page` (the page control's second sheet) as designed; the page lays
  // them out again whenever its size changes.
  SmsPage(QWidget* page, SmsLine& line, MessageSender& sender);

  // The request of the page that the phone has yet to answer: its answer is gathered, and
  // anything the phone says while none is waiting is not.
  enum class Request { None, Listing, Delete };

  // --- controls -----------------------------------------------------------
  QTreeWidget* ListSMS() const { return ListSMS_; }
  QPushButton* bNacist() const { return bNacist_; }
  QPushButton* button9() const { return button9_; }    // new message
  QPushButton* Button8() const { return Button8_; }    // reply
  QPushButton* button7() const { return button7_; }    // forward
  QPushButton* button6() const { return button6_; }    // delete
  QPushButton* button10() const { return button10_; }  // export
  QGroupBox* RadioGroup1() const { return RadioGroup1_; }
  QRadioButton* Radio1() const { return Radio1_; }  // received unread
  QRadioButton* rPrijate() const { return rPrijate_; }
  QRadioButton* rNeOdeslane() const { return rNeOdeslane_; }
  QRadioButton* rOdeslane() const { return rOdeslane_; }
  QRadioButton* Radio2() const { return Radio2_; }  // all messages
  QGroupBox* GroupBox1() const { return GroupBox1_; }
  QHeaderView* HeadSMS() const { return HeadSMS_; }
  QTextEdit* RichSMS() const { return RichSMS_; }

  // The captions in the language loaded; the page keeps the lines for its messages.
  void applyCaptions(const QStringList& lines);
  // The controls keep their distances to the edges of the page they are anchored to.
  void layoutSmsPage();
  // A filter caption wider than its radio button is shown in a smaller size of the same font.
  void fitFilterCaptions();

  // --- the contacts' names ---------------------------------------------------
  // The name column shows the contact's name for a row's number, or stays empty; the compose
  // window offers the contacts' names. The rows shown follow at once.
  void setContacts(const QList<Contact>& contacts, const QString& countryCode);

  // --- the message list ---------------------------------------------------
  // Asks the phone for the messages of the chosen filter; while not connected, says to connect.
  void bNacistClick();
  // Adds a row for every entry of a message listing; line 48 when it holds none.
  void ParseSmsList(const QByteArray& answer);
  void ListSMSColumnClick(int column);
  void ListSMSSelectItem(QTreeWidgetItem* item);
  // The rows of ListSMS from top to bottom.
  std::vector<SmsRow> smsRowsShown() const;
  // The export's two forms of the rows, with the texts of the language: the spreadsheet file
  // and CSV (also the backup's).
  QByteArray spreadsheetExport(const std::vector<SmsRow>& rows) const;
  QByteArray csvExport(const std::vector<SmsRow>& rows) const;
  // What the user is told when the phone refuses the message listing `command` ("AT+CMGL=4")
  // with `answer`, its final result code ("+CMS ERROR: 500"): "The phone refused to list the
  // messages (AT+CMGL=4): +CMS ERROR: 500". The backup says the same.
  QString listingRefusal(const QByteArray& command, const QString& answer) const;
  // Deletes the selected message in the phone (every part of a long one, one after another)
  // once the user has agreed, and lists the messages again.
  void Button6Click();
  // Saves the list as a spreadsheet file or as CSV, by the filter the user chose; with no
  // message listed, says to connect or to load first.
  void Button10Click();

  // --- the compose window -------------------------------------------------
  // New message, reply and forward: each shows the compose window TForm7 modally.
  void Button9Click();
  void Button8Click();
  void Button7Click();
  bool composing() const { return compose_ != nullptr; }
  TForm7* composeWindow() const { return compose_; }
  // The compose window shown over the page (null: none).
  void setComposeWindow(TForm7* window) { compose_ = window; }

  // --- the line -------------------------------------------------------------
  // The port was closed by a disconnect, or the failure path speaks for the line: the request
  // waiting ends, so that no late word comes.
  void lineClosed();
  Request requestWaiting() const { return request_; }

 signals:
  // A listing asked for has been shown (also an empty one).
  void messagesListed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void connectSignals();
  QString line(int n) const { return languageLine(lines_, n); }
  // Sends an AT command of the page after the escape back to AT mode, and waits for its
  // reply, which takeSmsReply receives.
  void sendSmsRequest(const QByteArray& command, Request request);
  // How the request numbered `number` ended; a reply to a request that no longer waits is
  // passed over.
  void takeSmsReply(quint64 number, const SmsReply& reply);
  void takeSmsAnswer(const QByteArray& answer);
  // A whole listing has come: its rows are shown sorted by index, the first selected, the list
  // focused.
  void takeSmsListing(const QByteArray& answer);
  // No request waits any more, the line is free and the watchdog off; gives the one that waited.
  Request endSmsRequest();
  // Ends the request and says why it failed (a delete: that the message was not deleted).
  void failSmsRequest(const QString& why);
  // A refusal after some entries of a listing: they are shown, and the user is told the list
  // is not whole. False when none came before it.
  bool takeListingBeforeRefusal(const QByteArray& answer);
  // The next part of the message being deleted goes, or, all gone, the list is loaded again.
  void deleteNextOrList();
  void clearSmsPreview();
  void showContactNames();
  // Each column but the text is as wide as its widest cell, unless the user set its width.
  void fitColumns();
  // Reply is off, and its tooltip says why, while the row selected comes from a name.
  void followSelectionWithReply(const SmsRow* row);
  // Shows the compose window modally after `preset` has filled its fields.
  template <typename Preset>
  void runComposeDialog(Preset preset);
  bool rowSelected() const;
  // True while the port is open; else the user is told to connect first, as a phone command
  // of the file manager tells it.
  bool connectedOrSaySo() const;

  QWidget* page_;
  SmsLine& line_;
  MessageSender& sender_;
  QStringList lines_;
  QByteArray requestCommand_;  // the command line of the request waiting
  Request request_ = Request::None;
  quint64 requestNumber_ = 0;  // of the request waiting: a reply to an earlier one is stale
  QStringList deleteQueue_;    // the indexes of the message being deleted still to go
  TForm7* compose_ = nullptr;
  bool sizingColumns_ = false;  // the page itself is setting the column widths
  QSet<int> userSizedColumns_;  // the columns whose width the user set
  QList<Contact> contacts_;
  QString countryCode_;
  ContactNames names_;

  QTreeWidget* ListSMS_ = nullptr;
  QPushButton* bNacist_ = nullptr;
  QPushButton* button9_ = nullptr;
  QPushButton* Button8_ = nullptr;
  QPushButton* button7_ = nullptr;
  QPushButton* button6_ = nullptr;
  QPushButton* button10_ = nullptr;
  QGroupBox* RadioGroup1_ = nullptr;
  int filterBoxGrowth_ = 0;  // how much wider than designed the filter box is, for its captions
  QRadioButton* Radio1_ = nullptr;
  QRadioButton* rPrijate_ = nullptr;
  QRadioButton* rNeOdeslane_ = nullptr;
  QRadioButton* rOdeslane_ = nullptr;
  QRadioButton* Radio2_ = nullptr;
  QGroupBox* GroupBox1_ = nullptr;
  QHeaderView* HeadSMS_ = nullptr;
  QTextEdit* RichSMS_ = nullptr;
};
