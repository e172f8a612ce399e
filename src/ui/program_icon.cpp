#include "program_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QtEndian>

#include <memory>
#include <vector>

namespace tarvik {

namespace {

// The pictures of data/icons, each decoded only when a size is first drawn that it serves best:
// a window needs one or two of its six sizes, and on some platforms none.
class ProgramIconEngine : public QIconEngine
{
public:
    struct Picture
    {
        QString file;
        QSize size;
    };

    explicit ProgramIconEngine(std::vector<Picture> pictures)
        : m_shared(std::make_shared<Shared>())
    {
        m_shared->pictures = std::move(pictures);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const Picture *picture = bestFor(size);
        if (!picture)
            return QPixmap();
        if (!m_shared->added.contains(picture->file)) {
            m_shared->decoded.addFile(picture->file, picture->size);
            m_shared->added.append(picture->file);
        }
        // Among the decoded ones the best is the same, so the icon's own rules (disabled and
        // selected looks, scaling down) apply as if every size were there.
        return m_shared->decoded.pixmap(size, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        const Picture *picture = bestFor(size);
        if (!picture)
            return QSize();
        QSize actual = picture->size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode != QIcon::Normal || state != QIcon::Off)
            return sizes;
        for (const Picture &picture : m_shared->pictures)
            sizes.append(picture.size);
        return sizes;
    }

    bool isNull() override { return m_shared->pictures.empty(); }
    QString key() const override { return QStringLiteral("tarvik-program-icon"); }
    QIconEngine *clone() const override { return new ProgramIconEngine(*this); }

private:
    // The smallest picture that covers the size, else the largest one.
    const Picture *bestFor(const QSize &size) const
    {
        const Picture *best = nullptr;
        for (const Picture &picture : m_shared->pictures) {
            const bool covers =
                picture.size.width() >= size.width() && picture.size.height() >= size.height();
            const bool bestCovers =
                best && best->size.width() >= size.width() && best->size.height() >= size.height();
            const qint64 area = qint64(picture.size.width()) * picture.size.height();
            const qint64 bestArea = best ? qint64(best->size.width()) * best->size.height() : 0;
            if (!best || (covers && (!bestCovers || area < bestArea))
                || (!covers && !bestCovers && area > bestArea))
                best = &picture;
        }
        return best;
    }

    // Copies of the icon share what has been decoded.
    struct Shared
    {
        std::vector<Picture> pictures;
        QIcon decoded;
        QStringList added;
    };
    std::shared_ptr<Shared> m_shared;
};

// The size that a PNG file's header gives, read from its first bytes as the format lays them
// out: the signature, then the header chunk's length, its type and the width and height. An
// invalid size for anything else. A reader of images would look at every image plug-in first.
QSize pngSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray start = file.read(24);
    if (start.size() < 24 || !start.startsWith("\x89PNG\r\n\x1a\n") || start.mid(12, 4) != "IHDR")
        return {};
    const auto width = qFromBigEndian<quint32>(start.constData() + 16);
    const auto height = qFromBigEndian<quint32>(start.constData() + 20);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return {};
    return QSize(int(width), int(height));
}

QIcon makeProgramIcon()
{
    // Only the headers are read here, for the sizes.
    std::vector<ProgramIconEngine::Picture> pictures;
    for (const QFileInfo &file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files)) {
        const QSize size = pngSize(file.filePath());
        if (size.isValid())
            pictures.push_back({file.filePath(), size});
    }
    return QIcon(new ProgramIconEngine(std::move(pictures)));
}

} // namespace

QIcon programIcon()
{
    // Made once, and let go with the application, whose pixmaps it holds.
    static QIcon *icon = nullptr;
    if (!icon) {
        icon = new QIcon(makeProgramIcon());
        qAddPostRoutine([] {
            delete icon;
            icon = nullptr;
        });
    }
    return *icon;
}

} // namespace tarvik
