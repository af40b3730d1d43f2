#pragma once
// The import rules of an image element: before a picture from a file, the clipboard or the
// scanner goes into the field it may be shrunk (to a fixed size or one the user picks) and
// turned into a JPEG in the private temp folder. The choices are pure functions, so they can
// be checked without a window; StoreFieldPicture ties them to the record.
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class FormHost;
struct RecordData;

// The sizes offered for a W x H picture, with the entry made current.
struct PictureSizeList {
    QStringList Captions;
    QStringList Keys;
    QStringList Icons;
    QString Preselected = QStringLiteral("rrrr5");
};
PictureSizeList BuildPictureSizeList(int width, int height);

// imresize "2": the longer side becomes target pixels, never enlarged (a square uses the
// height). An empty, zero or negative target gives 0 or less, which the caller refuses.
double FitPictureFactor(double target, int width, int height);

enum class PictureOutput { Unchanged, Jpeg, Ask };
// By the name first (".png" always converts, ".jpg" never), then by imjpeg.
PictureOutput PictureOutputFor(const QString& path, const QString& jpegRule);
bool IsJpegSourceName(const QString& path);

// Where the converted and the scaled pictures go in the temp folder.
QString MakeJpegTempName(const QString& path);
QString ScaledBitmapTempName(const QString& path);

// The picture at factor times its size, each side taken to the nearest whole pixel, smoothed.
QImage ScalePicture(const QImage& source, double factor);

// The questions a person answers; tests replace them. The size chooser answers the chosen
// key and sets cancelled when the user backs out.
struct PictureQuestions {
    std::function<QString(const PictureSizeList& list, bool& cancelled)> ChooseSize;
    std::function<bool()> ConvertToJpeg;
    // Stores the prepared file into the element's field.
    std::function<bool(FormHost& host, RecordData& record, int16_t elementIndex, const QString& path,
                       bool checkPicture)>
        StoreFile;
};
PictureQuestions& PictureImportCalls();
void ResetPictureImportCalls();

// What became of one picture: the file to hand to the field, or nothing to store.
struct PreparedPicture {
    bool Store = false;
    QString Path;
    bool CheckPicture = false;
};
// Applies the rules of an element parameter string to the picture file at path (mode "").
PreparedPicture PreparePictureFile(const QString& elementParams, const QString& path);

// Prepares the picture for the image element of the host's image control and stores it into
// the record. mode "" applies the rules, "no_questions" stores the file as it is, any other
// mode does nothing. True when a file was handed to the field.
bool StoreFieldPicture(int16_t controlIndex, FormHost& host, RecordData& record, const QString& path,
                       const QString& mode);
