#pragma once
// QImage side of the picture conversion: any picture the platform loader reads becomes
// the radio's 160 x 128 RGB565 bytes, and radio bytes become a displayable image.
#include "link/Picture.h"
#include <QImage>
#include <QString>

namespace velmo::picture {

// Resamples img into bytes; display (when given) receives the 160 x 128 resampled
// picture before quantisation. False for a null image.
bool ConvertImage(const QImage& img, PictureBytes& bytes, QImage* display = nullptr);
enum class PictureOpen { Ok, Unreadable, TooLarge };
// Loads a BMP or JPEG file and converts it; bytes change only on Ok. A picture whose
// header declares more than MaxPicturePixels is refused before it is decoded.
PictureOpen OpenPictureFile(const QString& path, PictureBytes& bytes, QImage* display = nullptr);
// The radio bytes as a 160 x 128 image (5- and 6-bit levels shown as 8r, 4g, 8b).
QImage ShowPictureBytes(const PictureBytes& bytes);

} // namespace velmo::picture
