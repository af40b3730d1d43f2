#pragma once
// The main window's record pane: a form host whose form the folder layout may leave out,
// with the record bar above the form.
#include "windows/render/form_host.h"

class MainPane : public FormHost {
public:
    explicit MainPane(ui::Container* parent) : FormHost(parent, FormHostKind::MainWindow) {}
    bool RootFormHidden() const override;
    bool ListOnlyResultMode() const override;
    double RecordBarHeight() const override;
    void FormLaidOut() override;
    void SetFormPaneHeight(int32_t height) override;
};
