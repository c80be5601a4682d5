// Opens an owner key of the image bank that holds 2,000 documents of about 200 KB of JPEG
// data each and shows the thumbnail page, through the frame the screens embed, against the
// raw select of the same rows with every picture decoded by QImage, in the same run, and
// prints both times and their ratio. Optional argument: the number of rows.

#include "BancadaDemo.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "imagens/TBancoImagens.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QRandomGenerator>
#include <QTabWidget>

#include <cstdio>

namespace {

const QString Chave = QStringLiteral("EST1500");

// A photograph-like picture (noise on a gradient), so the encoder cannot shrink it much.
QByteArray jpegDeTamanho(int alvo)
{
    QRandomGenerator gerador(42);
    QImage img(900, 650, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *linha = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int ruido = int(gerador.bounded(60));
            linha[x] = qRgb((x / 4 + ruido) & 0xff, (y / 3 + ruido) & 0xff, (x + y + ruido) / 8 & 0xff);
        }
    }
    QByteArray melhor;
    for (int qualidade = 95; qualidade >= 30; qualidade -= 5) {
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "JPEG", qualidade);
        melhor = bytes;
        if (bytes.size() <= alvo)
            break;
    }
    return melhor;
}

// `linhas` documents under the key, and one of another owner after every ten of them.
void preenche(Database &db, int linhas, const QByteArray &jpeg)
{
    Transaction tr(db);
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO IMAGENS (NUMERO, TIPO, NOME, CODIGO, EXTENSAO, IMAGEM, DATA, USER1)\n"
                            "VALUES (0, :TIPO, :NOME, 'N', 'JPG', :IMAGEM, CURRENT_DATE, 1)"));
    for (int i = 0; i < linhas + linhas / 10; ++i) {
        q.setParam(QStringLiteral("TIPO"), i % 11 == 10 ? QStringLiteral("PC1900") : Chave);
        q.setParam(QStringLiteral("NOME"), QStringLiteral("PAGINA NÚMERO %1").arg(i));
        q.setParam(QStringLiteral("IMAGEM"), jpeg);
        q.exec();
    }
    tr.commit();
}

double bruto(Database &db, int &lidas)
{
    QElapsedTimer t;
    t.start();
    Transaction tr(db);
    Query q(tr);
    q.setSql(QStringLiteral("SELECT * FROM IMAGENS\nWHERE tipo = :tipo\nORDER BY NUMERO\nASC"));
    q.setParam(QStringLiteral("tipo"), Chave);
    lidas = 0;
    qint64 pixels = 0;
    for (q.open(); !q.eof(); q.next()) {
        const QImage img = QImage::fromData(q.fieldByName("IMAGEM").asBytes(), "JPEG");
        pixels += qint64(img.width()) * img.height();
        ++lidas;
    }
    tr.commit();
    if (pixels == 0)
        std::fprintf(stderr, "nothing decoded\n");
    return double(t.nsecsElapsed()) / 1e6;
}

double pelaMoldura(Database &db, int &mostradas)
{
    QElapsedTimer t;
    t.start();
    Transaction tr(db);
    {
        TBancoImagens frame(nullptr, &tr);
        frame.resize(1200, 800);
        frame.abre({Chave});
        frame.paginas()->setCurrentIndex(1);
        mostradas = frame.PainelImagens()->findChildren<QLabel *>().size();
    }
    tr.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    return rodaBancada([linhas] {
        PrompterDeBancada prompter;
        Prompter::setCurrent(&prompter);
        QTemporaryDir pasta;
        if (!pasta.isValid() || !criaBancos(pasta.path(), false))
            return 1;
        Database db(QStringLiteral("imagens"));
        db.setPath(QDir(pasta.path()).filePath(QStringLiteral("imagens.fdb")));
        const QByteArray jpeg = jpegDeTamanho(200 * 1024);
        preenche(db, linhas, jpeg);
        const int daChave = linhas;

        int lidas = 0, mostradas = 0;
        bruto(db, lidas);
        double raw = 1e18, moldura = 1e18;
        for (int i = 0; i < 3; ++i) {
            raw = std::min(raw, bruto(db, lidas));
            moldura = std::min(moldura, pelaMoldura(db, mostradas));
        }
        if (lidas != daChave || mostradas != daChave)
            std::fprintf(stderr, "read %d rows, showed %d thumbnails, expected %d\n", lidas, mostradas, daChave);
        std::printf("rows: %d of %d KB\nraw select + QImage: %.1f ms\nimage bank frame: %.1f ms\nratio: %.2f\n",
                    daChave, int(jpeg.size() / 1024), raw, moldura, moldura / raw);
        return 0;
    });
}
