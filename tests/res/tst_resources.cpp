// The resources as the program carries them: the string table (its numbers, and the texts users see), the
// stored forms of accelerator table 128 and tool bar template 128 byte for byte, and the bitmap and icon
// files read back through the resource system.

#include "res/accelerators.h"
#include "res/afxres.h"
#include "res/binaryresources.h"
#include "res/menus.h"
#include "res/resource.h"
#include "res/stringtable.h"
#include "res/toolbars.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

namespace {

// A run of string numbers with both ends included, so {104, 104} stands for one number.
struct IdRange
{
    quint32 nFirst;
    quint32 nLast;
};

// Every string the program carries: 64 of its own below 61440, 88 of the framework's from there up.
constexpr IdRange kStringIds[] = {{104, 104}, {128, 128}, {32771, 32776}, {57344, 57345}, {57600, 57604},
    {57616, 57637}, {57640, 57644}, {57653, 57653}, {57664, 57665}, {57680, 57681}, {59136, 59141},
    {59392, 59393}, {61184, 61190}, {61202, 61203}, {61440, 61443}, {61446, 61446}, {61457, 61457},
    {61472, 61477}, {61696, 61710}, {61712, 61724}, {61728, 61734}, {61744, 61745}, {61836, 61837},
    {61840, 61842}, {61856, 61870}, {61872, 61879}, {61888, 61888}, {62177, 62186}};

// A resource that can't be opened comes back as an empty array, not as an error, so callers check
// the size before they read at fixed offsets.
QByteArray ReadResource(EResourceType type, quint32 nID)
{
    QFile file(AfxFindResource(type, nID));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Neither this nor Dword checks bounds: the caller must know that the bytes from nOffset on exist.
// Reading through qFromLittleEndian gives the same value on hosts of either byte order and at odd
// addresses.
quint16 Word(const QByteArray& data, qsizetype nOffset)
{
    return qFromLittleEndian<quint16>(data.constData() + nOffset);
}

quint32 Dword(const QByteArray& data, qsizetype nOffset)
{
    return qFromLittleEndian<quint32>(data.constData() + nOffset);
}

// One image of an icon as its directory entry and its bitmap header describe it.
struct IconImage
{
    int nWidth;
    int nHeight;
    int nBits;
    bool operator==(const IconImage&) const = default;
};

// Qt Test picks this overload up by argument type to print a mismatch, for example as 32x32@4, and
// it frees the returned string itself.
char* toString(const IconImage& image)
{
    return QTest::toString(QStringLiteral("%1x%2@%3").arg(image.nWidth).arg(image.nHeight).arg(image.nBits));
}

// The size that a device-independent bitmap of this size and depth takes with its palette and, for an icon
// image, its AND mask; rows are padded to four bytes.
qsizetype DibSize(int nWidth, int nHeight, int nBits, bool bWithMask)
{
    // Rounds the bits of a row up to whole 32-bit units: 16 pixels at 1 bit need 2 bytes but take
    // 4, and 112 pixels at 4 bits take 56.
    const auto rowBytes = [](int nPixels, int nDepth) {
        return ((nPixels * nDepth + 31) / 32) * 4;
    };
    // Only depths up to 8 bits have a palette, four bytes for each possible colour: 64 bytes at 4
    // bits, none at 24 or 32.
    const qsizetype nPalette = nBits <= 8 ? 4 * (1 << nBits) : 0;
    // The 40 is the information header. A 32 x 32 icon image at 4 bits gives 40 + 64 + 512 + 128
    // (mask) = 744 bytes.
    return 40 + nPalette + rowBytes(nWidth, nBits) * nHeight
        + (bWithMask ? rowBytes(nWidth, 1) * nHeight : 0);
}

} // namespace

// The macro specializes a template of the global namespace, so it has to stand outside the
// anonymous one.
Q_DECLARE_METATYPE(IconImage)

class tst_Resources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stringTableHoldsEveryString();
    // A slot whose name ends in _data is not a test: Qt Test calls it first to fill the table,
    // then runs the slot without the suffix once per row.
    void textsUsersSee_data();
    void textsUsersSee();
    void recentFilePromptsAreOneText();
    void commandsOfMenuAndToolBarHavePrompts();
    void acceleratorTableStoredForm();
    void toolBarTemplateStoredForm();
    void toolBarBitmap();
    void icons_data();
    void icons();
    void mainIconIsWhiteCharacterOnBlue();
};

// Expands kStringIds and compares it with the numbers the program lists, so a missing, extra,
// repeated or misplaced number fails. A number without a string must give a null QString, which is
// stricter than an empty one.
void tst_Resources::stringTableHoldsEveryString()
{
    QList<quint32> expected;
    for (const IdRange& range : kStringIds) {
        for (quint32 nID = range.nFirst; nID <= range.nLast; ++nID)
            expected.append(nID);
    }
    const QList<quint32> ids = AfxEnumStringIds();
    QCOMPARE(ids, expected);
    // The fixed totals check kStringIds too: a range dropped from both the program and the table
    // would still compare equal above.
    QCOMPARE(ids.size(), 152);
    QCOMPARE(std::count_if(ids.begin(), ids.end(), [](quint32 nID) { return nID < 61440; }), 64);
    for (quint32 nID : ids)
        QVERIFY2(!AfxLoadString(nID).isEmpty(), qPrintable(QString::number(nID)));
    // Numbers between and beyond the entries have no string.
    for (quint32 nID : {0u, 105u, 32770u, 57615u, 61444u, 61445u, 62187u})
        QVERIFY2(AfxLoadString(nID).isNull(), qPrintable(QString::number(nID)));
}

// Each row is named by its number, so a failure names the string. The texts are compared
// literally, which means %1 must still be in its place, not filled in.
void tst_Resources::textsUsersSee_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QString>("text");
    const auto row = [](quint32 nID, const char* pszText) {
        QTest::addRow("%u", nID) << nID << QString::fromUtf8(pszText);
    };
    row(104, "Windows 通信端口初始化失败。");
    // Seven fields separated by line feeds, some of them empty. Each line feed counts, since
    // dropping one would move the later fields to another position.
    row(128, "Tarvel\n\nTarvel\n\n\nTarvel.Document\nTarvel Document");
    row(57344, "禾澜");
    row(61440, "打开");
    row(61441, "另存为");
    row(61442, "所有文件(*.*)");
    row(61443, "无标题");
    row(61446, "未命名的文件");
    row(61473, "不支持尝试执行的操作。");
    row(61474, "所需资源不可用。");
    row(61475, "内存不足。");
    row(61477, "遇到不适当的参数。");
    row(61696, "文件名不正确。");
    row(61697, "打开文档失败。");
    row(61698, "保存文档失败。");
    row(61700, "创建空文档失败。");
    row(61704, "出现内部应用程序错误。");
    row(61705, "命令失败。");
    row(61707, "系统注册表项已移除，INI 文件(若有)已删除。");
    row(61728, "意外的文件格式。");
    row(61729, "%1\n无法找到此文件。\n请确认提供了正确的路径和文件名。");
    row(61730, "目标磁盘驱动器已满。");
    row(61731, "无法读取 %1，已有其他用户打开了它。");
    row(61732, "无法写入 %1，它是只读文件，或者已有其他用户打开了它。");
    row(61856, "未发生错误。");
    row(61857, "访问 %1 时发生了未知错误。");
    row(61858, "没有找到 %1。");
    row(61859, "%1 包含错误的路径。");
    row(61860, "无法打开 %1，因为已打开过多文件。");
    row(61861, "拒绝访问 %1。");
    row(61862, "与 %1 关联的文件句柄不正确。");
    row(61863, "无法删除 %1，因为它是当前目录。");
    row(61864, "目录已满，无法创建 %1。");
    row(61865, "对 %1 进行查找失败。");
    row(61866, "访问 %1 时遇到了硬件 I/O 错误。");
    row(61867, "访问 %1 时遇到了共享冲突。");
    row(61868, "访问 %1 时遇到了锁定冲突。");
    row(61869, "访问 %1 时磁盘已满。");
    row(61870, "访问 %1 时尝试越过其结尾。");
}

void tst_Resources::textsUsersSee()
{
    QFETCH(quint32, id);
    QFETCH(QString, text);
    QCOMPARE(AfxLoadString(id), text);
}

void tst_Resources::recentFilePromptsAreOneText()
{
    for (quint32 nID = ID_FILE_MRU_FILE1; nID <= ID_FILE_MRU_LAST; ++nID)
        QCOMPARE(AfxLoadString(nID), QStringLiteral("打开该文档"));
    // Also guards the loop above, which would pass without checking anything if the last number
    // were below the first.
    QCOMPARE(ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1, 16u);
}

// Gathers the numbers from both the menu and the tool bar into one list, then looks each one up in
// the string table.
void tst_Resources::commandsOfMenuAndToolBarHavePrompts()
{
    // Whatever a menu item or a tool bar button issues has a prompt, as a status bar would need.
    QList<quint32> commands;
    for (const MENUPOPUP& popup : AfxLoadMenu(IDR_MAINFRAME)) {
        for (const MENUITEM& item : popup.items)
            commands.append(item.nID);
    }
    const TOOLBARDATA* pToolBar = AfxLoadToolBar(IDR_MAINFRAME);
    QVERIFY(pToolBar);
    for (quint16 nItem : pToolBar->items)
        commands.append(nItem);
    // Zero entries carry no command. The tool bar template has two of them (see
    // toolBarTemplateStoredForm), which leaves three for the menu. They are skipped below because
    // number 0 has no string.
    QCOMPARE(commands.count(0u), 5);
    for (quint32 nID : commands) {
        if (nID != 0)
            QVERIFY2(!AfxLoadString(nID).isEmpty(), qPrintable(QString::number(nID)));
    }
}

void tst_Resources::acceleratorTableStoredForm()
{
    // Flags (with 0x80 on the last entry), key, command and filler, 16 bits each, little-endian.
    const QByteArray expected = QByteArray::fromHex("09004e0000e10000"
                                                    "09004f0001e10000"
                                                    "0900530003e10000"
                                                    "09005a002be10000"
                                                    "0900580023e10000"
                                                    "0900430022e10000"
                                                    "0900560025e10000"
                                                    "110008002be10000"
                                                    "05002e0023e10000"
                                                    "09002d0022e10000"
                                                    "05002d0025e10000"
                                                    "0100750050e10000"
                                                    "8500750051e10000");
    // Thirteen entries of 8 bytes make 104 bytes. Both sides are compared as hex so that a failure
    // prints readable digits.
    QCOMPARE(AfxLoadAcceleratorResource(IDR_MAINFRAME).toHex(), expected.toHex());
    QVERIFY(AfxLoadAcceleratorResource(IDR_TARVELTYPE).isEmpty());
}

void tst_Resources::toolBarTemplateStoredForm()
{
    // Version 1, 16 x 16 images, 9 items: navigate, home, back, forward, -, stop, refresh, -, About.
    const QByteArray expected = QByteArray::fromHex("0100100010000900"
                                                    "0380068005800480000007800880000040e1");
    const QByteArray data = AfxLoadToolBarResource(IDR_MAINFRAME);
    // Four 16-bit header words and nine 16-bit items: 8 + 18 = 26 bytes.
    QCOMPARE(data.size(), 26);
    QCOMPARE(data.toHex(), expected.toHex());
    QVERIFY(AfxLoadToolBarResource(IDR_TARVELTYPE).isEmpty());
}

// Checks the file's raw headers first and then the picture as the toolkit decodes it, because
// decoding alone would not show how the file is stored.
void tst_Resources::toolBarBitmap()
{
    const QByteArray data = ReadResource(EResourceType::Bitmap, IDR_MAINFRAME);
    // 54 bytes are the 14-byte file header and the 40-byte information header, so every header
    // read below stays within the data.
    QVERIFY(data.size() > 54);
    QCOMPARE(data.left(2), QByteArray("BM"));
    QCOMPARE(qsizetype(Dword(data, 2)), data.size());
    // From here on, offsets into info count from the information header, while those into data
    // count from the start of the file.
    const QByteArray info = data.mid(14);
    QCOMPARE(Dword(info, 0), 40u); // an information header, no core header
    QCOMPARE(Dword(info, 4), 112u); // seven 16 x 16 images side by side
    QCOMPARE(Dword(info, 8), 16u); // bottom-up rows
    QCOMPARE(Word(info, 14), quint16(4));
    QCOMPARE(Dword(info, 16), 0u); // no compression
    // The pixels start right after a full palette of 16 colours at four bytes each, at byte 118.
    QCOMPARE(Dword(data, 10), 14u + 40u + 16u * 4u);
    // 14 + 40 + 64 + 56 * 16 = 1014 bytes, with nothing after the last row.
    QCOMPARE(data.size(), 14 + DibSize(112, 16, 4, false));

    const QImage image = QImage::fromData(data);
    QCOMPARE(image.size(), QSize(112, 16));
    QCOMPARE(image.colorCount(), 16);
    // One image per button of the tool bar, each on light grey with a picture of its own.
    const TOOLBARDATA* pToolBar = AfxLoadToolBar(IDR_MAINFRAME);
    // Separators are stored as 0 and have no image: 9 items less 2 separators are 7 buttons, and
    // 112 / 16 = 7.
    QCOMPARE(std::count_if(pToolBar->items.begin(), pToolBar->items.end(), [](quint16 n) { return n != 0; }),
        image.width() / pToolBar->wWidth);
    QList<QImage> buttons;
    for (int x = 0; x < image.width(); x += 16) {
        const QImage button = image.copy(x, 0, 16, 16);
        QCOMPARE(button.pixel(0, 0), qRgb(192, 192, 192));
        // QImage compares by content, so this finds two buttons that share the same picture.
        QVERIFY(!buttons.contains(button));
        buttons.append(button);
    }
}

// The images are listed in the order they are stored in the file, and icons() compares them in
// that order.
void tst_Resources::icons_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QList<IconImage>>("images");
    const QList<IconImage> pair = {{32, 32, 4}, {16, 16, 4}};
    QTest::addRow("128 program") << IDR_MAINFRAME << QList<IconImage> {{128, 128, 32}};
    QTest::addRow("129 document") << IDR_TARVELTYPE << pair;
    QTest::addRow("132 forward") << IDI_GO_FORWARD << pair;
    QTest::addRow("133 back") << IDI_GO_BACK << pair;
    QTest::addRow("134 stop") << IDI_VIEW_STOP << pair;
    QTest::addRow("135 refresh") << IDI_VIEW_REFRESH << pair;
    QTest::addRow("136 badge") << IDI_BADGE
                               << QList<IconImage> {{32, 32, 1}, {48, 48, 4}, {32, 32, 4}, {16, 16, 4},
                                      {48, 48, 8}, {32, 32, 8}, {16, 16, 8}, {48, 48, 32}, {32, 32, 24},
                                      {16, 16, 32}};
}

// Walks the icon file by hand, checking each directory entry against the bitmap it points to, then
// reads the same file through QImageReader.
void tst_Resources::icons()
{
    QFETCH(quint32, id);
    QFETCH(QList<IconImage>, images);
    const QByteArray data = ReadResource(EResourceType::Icon, id);
    QVERIFY(data.size() >= 6);
    QCOMPARE(Word(data, 0), quint16(0));
    QCOMPARE(Word(data, 2), quint16(1)); // an icon, not a cursor
    // Settles the number of images before the loop below uses the expected count to index the
    // directory.
    QCOMPARE(qsizetype(Word(data, 4)), images.size());

    QList<IconImage> stored;
    for (qsizetype i = 0; i < images.size(); ++i) {
        // Entries of 16 bytes follow the 6-byte file header, so the second one starts at byte 22.
        const QByteArray entry = data.mid(6 + 16 * i, 16);
        const int nBits = Word(entry, 6);
        const quint32 nBytes = Dword(entry, 8);
        // mid() cuts off at the end of the data, so an entry that points past it yields fewer
        // bytes than nBytes and fails the next check.
        const QByteArray dib = data.mid(Dword(entry, 12), nBytes);
        QCOMPARE(qsizetype(nBytes), dib.size());
        // A device-independent bitmap with an AND mask below the colour image, as the directory says.
        QCOMPARE(Dword(dib, 0), 40u);
        const int nWidth = int(Dword(dib, 4));
        // The height in the header counts the colour rows and the mask rows together: 64 for a 32
        // x 32 image. Comparing with the width also requires the image to be square.
        QCOMPARE(int(Dword(dib, 8)), 2 * nWidth);
        QCOMPARE(int(Word(dib, 14)), nBits);
        QCOMPARE(Dword(dib, 16), 0u);
        // The cast matters where char is signed: a width of 128 would otherwise read as -128.
        QCOMPARE(int(quint8(entry[0])), nWidth);
        QCOMPARE(int(quint8(entry[1])), nWidth);
        // The colour count is a single byte: 2 at 1 bit and 16 at 4 bits. The 256 colours of 8
        // bits do not fit, so 0 is stored there, as it is for depths without a palette.
        QCOMPARE(int(quint8(entry[2])), nBits == 1 || nBits == 4 ? 1 << nBits : 0);
        QCOMPARE(Word(entry, 4), quint16(1));
        QCOMPARE(dib.size(), DibSize(nWidth, nWidth, nBits, true));
        stored.append({nWidth, nWidth, nBits});
    }
    QCOMPARE(stored, images);

    // The toolkit reads the same images in the same order.
    QImageReader reader(AfxFindResource(EResourceType::Icon, id));
    QCOMPARE(reader.imageCount(), images.size());
    for (int i = 0; i < images.size(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), QSize(images.at(i).nWidth, images.at(i).nHeight));
        // The decoded image need not keep the depth of the file, so Qt's icon reader leaves the
        // stored depth in this text key.
        QCOMPARE(image.text(QStringLiteral("_q_icoOrigDepth")).toInt(), images.at(i).nBits);
    }
}

// Judges the picture by counting exact colours. Blended pixels at the character's edges count as
// neither white nor blue, so the two counts need not add up to 128 * 128.
void tst_Resources::mainIconIsWhiteCharacterOnBlue()
{
    const QImage image
        = QImage(AfxFindResource(EResourceType::Icon, IDR_MAINFRAME)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(128, 128));
    // The corner pixel serves as the reference for the background. The next check only asks that
    // blue clearly dominates, without fixing the shade.
    const QRgb blue = image.pixel(0, 0);
    QVERIFY(qBlue(blue) > 2 * qRed(blue) && qBlue(blue) > qGreen(blue));
    int nWhite = 0;
    int nBlue = 0;
    QRect whiteBounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QCOMPARE(qAlpha(pixel), 255); // a solid square
            if (pixel == blue)
                ++nBlue;
            else if (pixel == qRgb(255, 255, 255)) {
                ++nWhite;
                // Uniting with a one-pixel rectangle grows the bounds. The first white pixel
                // replaces the initial null rectangle.
                whiteBounds |= QRect(x, y, 1, 1);
            }
        }
    }
    // A large character, its ink in the middle, the rest the blue of the square.
    QVERIFY2(nWhite > 128 * 128 / 10 && nBlue > 128 * 128 / 2,
        qPrintable(QStringLiteral("%1 %2").arg(nWhite).arg(nBlue)));
    QVERIFY2(whiteBounds.width() > 80 && whiteBounds.height() > 80,
        qPrintable(QStringLiteral("%1x%2").arg(whiteBounds.width()).arg(whiteBounds.height())));
    // QRect rounds its centre to whole pixels, so even bounds covering the full 0 to 127 have
    // their centre at 63. The tolerance accepts 60 to 68.
    QVERIFY2(qAbs(whiteBounds.center().x() - 64) <= 4 && qAbs(whiteBounds.center().y() - 64) <= 4,
        qPrintable(QStringLiteral("%1,%2").arg(whiteBounds.center().x()).arg(whiteBounds.center().y())));
}

// The class with Q_OBJECT is declared in this source file, not in a header, so its generated moc
// code has to be included after it.
QTEST_MAIN(tst_Resources)
#include "tst_resources.moc"
