#include "windows/engine/login_form.h"

#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "startup/text_table.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

constexpr int kEnterKey = 13;
const QString kCancelMark = QStringLiteral("1");

// A key drawn for the window's picture, so that no picture file is needed.
QImage KeyPicture()
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 90, 20), 2));
    p.setBrush(QColor(230, 180, 40));
    p.drawEllipse(QRectF(4, 8, 22, 22));
    p.drawRect(QRectF(24, 16, 20, 6));
    p.drawRect(QRectF(36, 22, 4, 8));
    p.drawRect(QRectF(30, 22, 4, 6));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10, 14, 8, 8));
    return image;
}

class LoginForm : public ui::Window {
public:
    LoginForm() : ui::Window(QStringLiteral("LoginForm"))
    {
        UserCombo.KeyPress = [this](int& key) { EnterActsAsOk(key); };
        PassText.KeyPress = [this](int& key) { EnterActsAsOk(key); };
        OkButt.Click = [this] { OkButt_Click(); };
        CancelButt.Click = [this] { Hide(); };
    }

    void Init(const LoginWindowRequest& request)
    {
        lLab[2].SetCaption(request.Greeting);
        UserCombo.Clear();
        for (const QString& user : request.Users)
            UserCombo.AddItem(user);
        PassText.SetText(QString());
        CancelButt.SetTag(kCancelMark);
    }

    bool Cancelled() const { return CancelButt.Tag() == kCancelMark; }

    ui::Image Picture{this, QStringLiteral("Picture")};
    std::array<ui::Label, 3> lLab{ui::Label{this, QStringLiteral("lLab"), 0},
                                  ui::Label{this, QStringLiteral("lLab"), 1},
                                  ui::Label{this, QStringLiteral("lLab"), 2}};
    ui::ComboBox UserCombo{this, QStringLiteral("UserCombo")};
    ui::TextBox PassText{this, QStringLiteral("PassText")};
    ui::CommandButton OkButt{this, QStringLiteral("OkButt")};
    ui::CommandButton CancelButt{this, QStringLiteral("CancelButt")};

protected:
    void Form_Load() override
    {
        SetBorderStyle(ui::vbFixedDialog);
        SetCaption(GetText(2547, 2));
        Move(0, 0, 5400, 2400);
        Picture.SetPicture(KeyPicture());
        Picture.Move(240, 300, 720, 720);
        lLab[2].Move(1200, 120, 3960, 480);
        lLab[2].SetWordWrap(true);
        lLab[0].SetCaption(GetText(2547, 0));
        lLab[0].Move(1200, 660, 1200, 300);
        lLab[1].SetCaption(GetText(2547, 1));
        lLab[1].Move(1200, 1080, 1200, 300);
        UserCombo.SetStyle(ui::vbComboDropdown);
        UserCombo.Move(2460, 600, 2700, 330);
        PassText.SetPasswordChar(QStringLiteral("*"));
        PassText.Move(2460, 1020, 2700, 330);
        OkButt.SetCaption(GetText(3, 0));
        OkButt.Move(2460, 1620, 1260, 420);
        CancelButt.SetCaption(GetText(4, 0));
        CancelButt.SetCancel(true);
        CancelButt.Move(3900, 1620, 1260, 420);
    }

    void Form_Activate() override
    {
        if (UserCombo.Text().isEmpty())
            UserCombo.SetFocus();
        else
            PassText.SetFocus();
    }

    // The close box counts as cancelling; the program itself may close the window.
    void Form_QueryUnload(int& cancel, int unloadMode) override
    {
        if (unloadMode == ui::vbFormControlMenu) {
            cancel = 1;
            Hide();
        }
    }

private:
    void EnterActsAsOk(int& key)
    {
        if (key != kEnterKey)
            return;
        key = 0;
        OkButt_Click();
    }

    void OkButt_Click()
    {
        CancelButt.SetTag(QString());
        Hide();
    }
};

}  // namespace

ui::Window& LoginFormWindow()
{
    return ui::Default<LoginForm>();
}

bool ShowLoginWindow(LoginWindowRequest& request)
{
    LoginForm& form = ui::Default<LoginForm>();
    form.Init(request);
    form.UserCombo.SetText(request.User);
    form.PassText.SetText(request.Password);
    form.Show(ui::vbModal);
    if (form.Cancelled())
        return false;
    request.User = form.UserCombo.Text();
    request.Password = form.PassText.Text();
    return true;
}
