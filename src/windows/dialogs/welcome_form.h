#pragma once
// The start page of the program without the product mode: a banner, a drawn column of start
// buttons and one panel per button (a new database, the recent and networked databases, a
// quick start, the study documents), and the update check that the user switches on.
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"
#include "startup/study_docs.h"
#include "startup/update_answer.h"

#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <vector>

inline constexpr int kWelcomeButtonSlots = 11;

// The start buttons' place in the column, in twips.
inline constexpr double kWelcomeButtonTop = 15 * 15;
inline constexpr double kWelcomeButtonStep = 45 * 15;

// The button under a point of the column, -1 above the first; any value at or past the count
// is no button.
int WelcomeButtonAt(double y);
// The study documents' scroll maximum for a count of documents.
int StudyDocsScrollMax(int count);
// The top a window gets so that its bottom stays 1000 twips above the screen's bottom, never
// above the screen's top.
double WelcomeTopOnScreen(double top, double height, double screenHeight);

// What the start page fetches and opens; tests replace them.
struct WelcomeOutside {
    // The update answer's bytes, at most kUpdateAnswerMaxBytes + 1; "" when none came.
    std::function<QByteArray(const QString& address)> FetchUpdateAnswer;
};
WelcomeOutside& WelcomeOutsideCalls();
void ResetWelcomeOutsideCalls();

class WelcomeForm : public ui::Window {
public:
    WelcomeForm();
    ~WelcomeForm() override;

    ui::PictureBox TopPic{this, "TopPic"};
    ui::PictureBox ButtonsPic{this, "ButtonsPic"};
    // Holds the selection marker's picture; never shown itself.
    ui::PictureBox SelPic{this, "SelPic"};
    ui::ImageList ButtonsIm{this, "ButtonsIm"};
    ui::CommandButton UpdButt{this, "UpdButt"};
    ui::CheckBox UpdCheck{this, "UpdCheck"};

    ui::PictureBox NewDBPic{this, "NewDBPic"};
    ui::PictureBox OpenDBPic{this, "OpenDBPic"};
    ui::PictureBox qStartPic{this, "qStartPic"};
    ui::PictureBox DocsPanel{this, "DocsPic", 0};

    // The new-database panel.
    ui::Label NewLab1{&NewDBPic, "NewLab", 1};
    ui::TextBox NewDBText0{&NewDBPic, "NewDBText", 0};
    ui::CommandButton NewDBButt0{&NewDBPic, "NewDBButt", 0};
    ui::Label NewLab3{&NewDBPic, "NewLab", 3};
    ui::CheckBox NewDBPassCheck{&NewDBPic, "NewDBPassCheck"};
    ui::Label NewLab2{&NewDBPic, "NewLab", 2};
    ui::TextBox NewDBText1{&NewDBPic, "NewDBText", 1};
    ui::Label NewLab4{&NewDBPic, "NewLab", 4};
    ui::TextBox NewDBText2{&NewDBPic, "NewDBText", 2};
    ui::CommandButton NewDBOkButt{&NewDBPic, "NewDBOkButt"};

    // The open panel.
    ui::Label NewLab0{&OpenDBPic, "NewLab", 0};
    ui::Grid NWFiles{&OpenDBPic, "NWFiles"};
    ui::CommandButton OpenButt{&OpenDBPic, "OpenButt"};
    ui::CommandButton ClearFilesButt{&OpenDBPic, "ClearFilesButt"};

    // The quick-start panel.
    ui::CommandButton qStartButt0{&qStartPic, "qStartButt", 0};
    ui::CommandButton qStartButt1{&qStartPic, "qStartButt", 1};
    ui::CommandButton qStartButt2{&qStartPic, "qStartButt", 2};
    ui::CommandButton qStartButt3{&qStartPic, "qStartButt", 3};

    // The study documents' panel: the list's surface, its scroll bar and two view buttons.
    ui::PictureBox DocsSurface{&DocsPanel, "DocsPic", 1};
    ui::VScrollBar DocsScroll{&DocsPanel, "DocsScroll"};
    ui::CommandButton DocViewButt0{&DocsSurface, "DocViewButt", 0};
    ui::CommandButton DocViewButt1{&DocsSurface, "DocViewButt", 1};

    ui::PictureBox& DocsPic(int index) { return index == 0 ? DocsPanel : DocsSurface; }
    ui::Label& NewLab(int index);
    ui::TextBox& NewDBText(int index);
    ui::CommandButton& qStartButt(int index);
    ui::CommandButton& DocViewButt(int index) { return index == 0 ? DocViewButt0 : DocViewButt1; }

    // The public methods, in the order of the window's method table.
    void LoadStudyDocs();
    void SetNewDBText0();
    void Init(const QString& mode);
    void SetRecentFiles();
    void SetNewFrame();
    void RedrawButts();

    // Handlers.
    void ButtonsPic_MouseMove(double y);
    void ButtonsPic_MouseDown();
    void ButtonsPic_Leave();
    void NewDBButt_Click();
    void NewDBPassCheck_Click();
    void NewDBOkButt_Click();
    void OpenButt_Click();
    void ClearFilesButt_Click();
    void qStartButt_Click(int index);
    void DocsPic_KeyUp(int keyCode);
    void DocsPic_MouseUp(double y);
    void DocViewButt_Click(int index);
    void UpdButt_Click();

    // The state of the window.
    std::array<QString, kWelcomeButtonSlots> ButtonCaption;
    std::array<QString, kWelcomeButtonSlots> ButtonPicture;
    std::array<QString, kWelcomeButtonSlots> ButtonAction;
    int ButtonCount = 0;
    int HoverIndex = -1;
    int SelectedIndex = 0;
    int ShownSelection = -1;
    QString CurrentAction;
    QString NewDBPath;  // the full path of the new database; the box shows it shortened

    std::vector<StudyDoc> Docs;
    int SelectedDoc = 0;
    // The entries painted in the last drawing of the list.
    int DocsPainted = 0;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;

private:
    void AddStartButton(const QString& caption, const QString& picture, const QString& action,
                        const QString& mode);
    void DrawStudyDocs();
    void OpenedDatabase();
    void ShowNewDatabaseFailure(const QString& reason);
    QString EngineFile(const QString& name) const;
    std::unique_ptr<QObject> m_leaveWatch;
};

// The start page, made on first use.
WelcomeForm& Welcome();
bool WelcomeLoaded();
// Prepares the start page in the mode ("welcome", "start" or "new") and shows it modally.
void ShowWelcomeForm(const QString& mode);
// The study documents read at start are forgotten: the start page has none until they are read.
void ForgetStudyDocs();
// Hides the start page when it is up: a database was opened by another way.
void HideWelcomeForm();
