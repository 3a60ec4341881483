#pragma once
#include "export/EX_ExportDialogInterface.h"

#include <QtWidgets/QDialog>

// The export and share dialog: one button per target (its layout file names the slots), each
// asking for the file to write. Choosing a file accepts the dialog; a cancelled file dialog,
// a target no exporter offers or a missing media library keeps it open. The chosen path is
// remembered in the preferences ("Export"/"UserPath") as the start of the next export.
class EX_SimpleExportDialog : public QDialog, public EX_ExportDialogInterface {
    Q_OBJECT
    Q_INTERFACES(EX_ExportDialogInterface)

public:
    EX_SimpleExportDialog(const std::vector<EX_ExporterBase*>& exporters, CAnimationSetObj* project,
                          const SPO_SettingsMgr* settings, QWidget* parent = nullptr);
    ~EX_SimpleExportDialog() override;

    [[nodiscard]] bool Exec() override { return exec() == QDialog::Accepted; }
    [[nodiscard]] UT_String GetTitle() const override { return {}; }
    [[nodiscard]] UT_String GetAuthor() const override { return {}; }

    // Picks the last exporter offering the format and asks for the file; true when one was
    // chosen. The path takes the format's extension whatever the answer.
    [[nodiscard]] bool ChooseFormatAndFile(std::int32_t formatId);

private slots:
    void OnCancel();
    void OnExportToFlash();
    void OnExportToQuicktime();
    void OnExportToAVI();
    void OnExportToDVStream();
    void OnExportToImageSequence();
    void OnExportToIPod();
    void OnExportToYouTube();

private:
    void ExportTo(std::int32_t formatId);
};
