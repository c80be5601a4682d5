// The bed board's printed matter on the demo databases, as the user gets it: the three labels
// written by the board's buttons to file printers, and the identification sheets, the bed-side
// sheet, the vacant-bed report and the three internment sheets shown in the preview window and
// printed. With ZELVARO_CAPTURA naming a folder, the labels, each preview (as a picture) and
// each print (as a PDF) are saved there, to look at under Xvfb.

#include "core/TDadosAmbiente.h"

#include "impressora/Cp1252.h"

#include "patientcare/TEtiqueta3.h"
#include "patientcare/TEtiquetaLeito.h"
#include "patientcare/TEtiquetaUTI.h"
#include "patientcare/TFicha_BoletimInterna.h"
#include "patientcare/TFicha_CapaInterna.h"
#include "patientcare/TFicha_Inter.h"
#include "patientcare/TMapaDesocupacao.h"
#include "patientcare/TOcupLeito.h"
#include "patientcare/TOcupLeitoWindow.h"
#include "support/PreviaEImpressao.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The environment is a member and the board window is one shared instance reached through
// instancia(), so the window has to be dropped while the databases still exist.
class FolhasLeitoPreview : public ::testing::Test {
protected:
    // TearDown() runs before the members are destroyed, hence the window goes before the
    // environment it works on.
    void TearDown() override { TOcupLeitoWindow::descarta(); }

    QString arquivo(const QString &nome) const { return QDir(a.dbs.folder()).filePath(nome); }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    const QString captura = qEnvironmentVariable("ZELVARO_CAPTURA");
};

} // namespace

TEST_F(FolhasLeitoPreview, LabelsAndSheetsOfADemoInpatient)
{
    a.principal = QStringLiteral("\n[etiqueta]\nmodelo=1");
    a.cria();
    {
        // The two printer ports are given file paths, so the label bytes land in files the test
        // can read back. The ini is written before the window is opened.
        QFile f(arquivo(QStringLiteral("user.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[impressao]\nportprint=%1\nportprint2=%2\n")
                    .arg(arquivo(QStringLiteral("termica.prn")), arquivo(QStringLiteral("texto.prn")))
                    .toUtf8());
    }
    TOcupLeitoWindow &w = TOcupLeitoWindow::instancia(nullptr);
    w.show();
    TOcupLeito &l = w.logica();
    l.FormActivate();
    l.FormShow();
    // The rest of the test prints the patient of the current row, so an empty board must stop it
    // here.
    ASSERT_FALSE(l.LeitoPac.eof());
    const qint64 cps = l.LeitoPac.fieldByName("CODIGOCPS").asLargeInt();
    const QString nome = l.LeitoPac.fieldByName("NOMEPACIENTE").asString();
    std::vector<Report *> mostrados;
    // The hook collects the reports instead of showing them. The pointers are borrowed, and their
    // index follows the launch order below: 0 and 1 come from the "Etiqueta" button, 2 from
    // FichaBeiraLeito() and 3 from MapaDesocupacao().
    l.MostraRelatorio = [&](Report &r) { mostrados.push_back(&r); };
    const auto botao = [&w](const char *texto) {
        for (auto *b : w.findChildren<QPushButton *>())
            if (b->text() == QString::fromLatin1(texto))
                return b;
        return static_cast<QPushButton *>(nullptr);
    };

    // Two of the buttons write to the same termica.prn, so the file is read right after each click
    // and not at the end of the loop.
    const std::pair<const char *, const char *> etiquetas[] = {
        {"Etiqueta", "texto.prn"}, {"TLP 2844", "termica.prn"}, {"Bematech", "termica.prn"}};
    for (const auto &[texto, porta] : etiquetas) {
        SCOPED_TRACE(texto);
        // The scripted answer is set again for each button, so that no click depends on what the
        // one before it left over.
        a.prompter.inputs = {QStringLiteral("2")};
        ASSERT_TRUE(botao(texto));
        botao(texto)->click();
        QFile f(arquivo(QString::fromLatin1(porta)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The name is cut to 25 characters and compared as Windows-1252 bytes, where an accented
        // letter takes one byte instead of the two of UTF-8.
        EXPECT_TRUE(bytes.contains(Cp1252::codifica(nome.left(25)))) << bytes.left(200).toStdString();
        if (!captura.isEmpty())
            QFile::copy(f.fileName(), QDir(captura).filePath(QString::fromLatin1(texto).replace(u' ', u'_') + QStringLiteral(".prn")));
    }
    EXPECT_TRUE(a.prompter.texts().isEmpty()) << a.prompter.texts().join(u'|').toStdString();

    // The eight-label sheet, then the six-block one.
    a.principal.clear();
    // Replacing the configuration drops modelo=1, and the same "Etiqueta" button now produces a
    // report instead of printer bytes. The test writes no file of this name.
    a.ctx.setIniConfig(std::make_unique<IniFile>(arquivo(QStringLiteral("nenhum.ini"))));
    botao("Etiqueta")->click();
    a.parametroEmpresa(QStringLiteral("etiquetamodelo5"), QStringLiteral("S"));
    botao("Etiqueta")->click();
    ASSERT_EQ(mostrados.size(), 2u);
    mostraEImprime(QStringLiteral("EtiquetaUTI"), mostrados[0]->prepare());
    mostraEImprime(QStringLiteral("Etiqueta3"), mostrados[1]->prepare());

    l.FichaBeiraLeito(cps);
    l.MapaDesocupacao();
    ASSERT_EQ(mostrados.size(), 4u);
    mostraEImprime(QStringLiteral("EtiquetaLeito"), mostrados[2]->prepare());
    mostraEImprime(QStringLiteral("MapaDesocupacao"), mostrados[3]->prepare());

    TFicha_Inter ficha(a.dados.get());
    TFicha_BoletimInterna boletim(a.dados.get());
    TFicha_CapaInterna capa(a.dados.get());
    // The three sheets share a base class, so the account, ward and bed are set in one place.
    for (FichaInternacao *f : std::initializer_list<FichaInternacao *>{&ficha, &boletim, &capa}) {
        f->Atendimento = cps;
        f->w_Ala = QStringLiteral("Ala: CLÍNICA MÉDICA");
        f->w_Leito = QStringLiteral("Leito: 101");
    }
    mostraEImprime(QStringLiteral("Ficha_Inter"), ficha.prepare());
    // The sheet received just the account number, so a name equal to the board's shows that both
    // reach the same patient.
    EXPECT_EQ(ficha.valor(QStringLiteral("PAC.A_NOME")), nome);
    mostraEImprime(QStringLiteral("Ficha_BoletimInterna"), boletim.prepare());
    mostraEImprime(QStringLiteral("Ficha_CapaInterna"), capa.prepare());
}
