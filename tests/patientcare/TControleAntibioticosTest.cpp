/*
 * Exercises the list of restricted antibiotic requests and the form printed from it. The fixture
 * fills the database with three requests and builds the screen logic on the same transactions; the
 * logic's Saida callback stores each finished document and its direct-to-printer flag instead of
 * printing. A test activates the list, moves to a request and prints, then reads the form's values
 * or the texts of the last stored document. The last test goes through the menu window, which has
 * logic of its own and so needs its own callback.
 */
#include "AmbientePrescricao.h"

#include "patientcare/TControleAntibioticos.h"
#include "patientcare/TControleAntibioticosWindow.h"
#include "patientcare/TFicha_Antibiotico2.h"
#include "patientcare/TelasAntibioticos.h"
#include "report/ReportDocument.h"
#include "ui/DBGrid.h"
#include "ui/MenuPrincipal.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPushButton>

namespace {

// Literals hold accented letters in UTF-8, so they are converted explicitly.
QString n(const char *t) { return QString::fromUtf8(t); }

// Two requests of MARIA DA SILVA's prescription: the older names the physician, who has a
// scanned signature, and two antimicrobials; the newer names no professional. MARIA moved from
// bed 201 to bed 202, where she lies now; JOAO has a request and no bed movement.
class ControleAntibioticosTest : public ::testing::Test {
protected:
    ControleAntibioticosTest()
    {
        a.ambiente.ctx.UsuarioEmUso = QString::number(a.ana);
        // Both vectors grow together, so the last flag belongs to the last document.
        tela.Saida = [this](const ReportDocument &d, bool direto) {
            documentos.push_back(d);
            diretos.push_back(direto);
        };
        prescricaoMaria = a.prescricao(a.cps1, a.medico, QDateTime({2026, 3, 10}, {9, 0}));
        prescricaoJoao = a.prescricao(a.cps2, a.medico, QDateTime({2026, 3, 10}, {9, 30}));
        a.internacao(a.cps1, a.leito201, QDateTime({2026, 3, 1}, {8, 0}));
        // Closes the stay in bed 201, which leaves bed 202 as the one open movement. HORAFIM holds
        // a time alone, carried on the zero date 1899-12-30.
        a.fatura(n("UPDATE INTER4 SET DATAFIM = '2026-03-05', HORAFIM = '1899-12-30 10:00:00' WHERE CODIGOINT = :C"),
                 {{n("C"), a.cps1}});
        a.internacao(a.cps1, a.leito202, QDateTime({2026, 3, 5}, {10, 0}));
        a.fatura(n("UPDATE CPS1 SET A_DATA = '2026-03-01', PESO = 61.5, TIPOINTERNAOBSTR = '1' WHERE CODIGOCPS = :C"),
                 {{n("C"), a.cps1}});
        // The dates are deliberately out of insertion order: 10, 12 and 11 March. Newest first,
        // the list must read semMedico, doJoao, comMedico, an order that sorting by INDICE would
        // not give.
        comMedico = solicitacao(a.cps1, prescricaoMaria, {2026, 3, 10}, a.medico);
        semMedico = solicitacao(a.cps1, prescricaoMaria, {2026, 3, 12}, 0);
        doJoao = solicitacao(a.cps2, prescricaoJoao, {2026, 3, 11}, a.medico);
    }

    int solicitacao(int cps, int prescricao, const QDate &data, int medico)
    {
        // INDICE is the current maximum plus one, and RETURNING hands it back. NOMEPAC differs
        // from the names of the attendances, so a test that finds MARIA or JOAO proves the name
        // was not taken from the request. A medico of 0 makes a request without a professional,
        // and the first treatment ends seven days after data.
        return a.fatura(n("INSERT INTO REL_USO_ANTIBIOTICO (INDICE, CPS, PRESCRICAO, DATA, NOMEPAC, DIAGNOSTICO, "
                          "ANTIMICROBIANO1, DOSEDIARIA1, VIA1, TEMPO1, INICIO1, FINAL1, ANTIMICROBIANO2, DOSEDIARIA2, "
                          "VIA2, TEMPO2, INICIO2, JUSTIFICATIVA, USER1) VALUES ((SELECT COALESCE(MAX(INDICE), 0) + 1 "
                          "FROM REL_USO_ANTIBIOTICO), :C, :P, :D, 'NOME NA SOLICITACAO', 'PNEUMONIA', 'MEROPENEM', '3 g', "
                          "'EV', '7', :D, :F, 'VANCOMICINA', '2 g', 'EV', '10', :D, 'CULTURA POSITIVA', :M) "
                          "RETURNING INDICE"),
                        {{n("C"), cps}, {n("P"), prescricao}, {n("D"), data}, {n("F"), data.addDays(7)}, {n("M"), medico}})
            .toInt();
    }

    void assinatura(int medico)
    {
        // A small JPEG made in memory takes the place of a scan. It is stored through the images
        // transaction, not the billing one, under a TIPO made of "medicos" and the professional's
        // number.
        QImage imagem(40, 12, QImage::Format_RGB32);
        imagem.fill(Qt::darkBlue);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        imagem.save(&buffer, "JPG");
        executa(*a.ambiente.sgbd->TransImagens(),
                           n("INSERT INTO IMAGENS (NUMERO, TIPO, NOME, IMAGEM) VALUES (0, :T, 'ASSINATURA', :I)"),
                           {{n("T"), QStringLiteral("medicos%1").arg(medico)}, {n("I"), jpeg}});
    }

    // Positions the list on a request and prints it.
    void imprime(int indice)
    {
        // Activation loads the list, so it has to come before locate. The assertion needs a void
        // function, and a failure leaves this helper without printing.
        tela.FormActivate();
        ASSERT_TRUE(tela.Solicitacoes.locate(n("INDICE"), indice));
        tela.ImprimeClick();
    }
    QString valor(const char *chave) { return tela.Ficha().valor(n(chave)); }
    QStringList textos() const
    {
        // Reads the last stored document, so something must have been printed before.
        QStringList t;
        for (const ReportPage &p : documentos.back().pages)
            t << p.texts();
        return t;
    }

    // Declared before tela, which is built from its transactions and data and is destroyed before
    // it.
    AmbientePrescricao a{{}, true};
    TControleAntibioticos tela{a.ambiente.sgbd->TransFatura(), a.ambiente.sgbd->TransImagens(), a.ambiente.dados.get()};
    std::vector<ReportDocument> documentos;
    std::vector<bool> diretos;
    int prescricaoMaria = 0, prescricaoJoao = 0;
    int comMedico = 0, semMedico = 0, doJoao = 0;
};

} // namespace

TEST_F(ControleAntibioticosTest, ListaOsPedidosDoMaisNovoEPercorreComOsBotoes)
{
    tela.FormActivate();
    const auto atual = [&] { return tela.Solicitacoes.fieldByName(n("INDICE")).asInteger(); };
    EXPECT_EQ(atual(), semMedico);
    // With the dates in descending order, Ultimo lands on 10 March, one step back on 11 March, and
    // one step on from the first again on 11 March.
    tela.Ultimo();
    EXPECT_EQ(atual(), comMedico);
    tela.Anterior();
    EXPECT_EQ(atual(), doJoao);
    tela.Primeiro();
    tela.Proximo();
    EXPECT_EQ(atual(), doJoao);
    // a request the hospital system writes meanwhile appears at the next activation
    const int nova = solicitacao(a.cps2, prescricaoJoao, {2026, 3, 20}, a.medico);
    // The new request is dated 20 March, later than the other three, so a reloaded list has to
    // open on it.
    tela.FormActivate();
    EXPECT_EQ(atual(), nova);
    // Moving through the list and reloading it must not send a form out.
    EXPECT_TRUE(documentos.empty());
}

TEST_F(ControleAntibioticosTest, FormularioComOLeitoAtualOProfissionalESuaAssinatura)
{
    // Stored before printing, because the form looks for the signature while it is being filled.
    assinatura(a.medico);
    imprime(comMedico);
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_FALSE(diretos.back());
    // the patient of the prescription, in the bed of her open movement, not the one she left
    EXPECT_EQ(valor("NOME"), n("MARIA DA SILVA"));
    EXPECT_EQ(valor("LEITO"), n("POSTO 2,202"));
    EXPECT_EQ(valor("A_DATA"), n("01/03/2026"));
    EXPECT_EQ(valor("GESTANTE"), n("Sim"));
    EXPECT_EQ(valor("PESO"), n("61,5"));
    EXPECT_EQ(valor("varcps"), QString::number(a.cps1));
    EXPECT_EQ(valor("INDICE"), QString::number(comMedico));
    EXPECT_EQ(valor("MEDICO"), n("DR. PAULO ROCHA"));
    EXPECT_EQ(valor("CONSELHO"), n("CRM:12345 / MG"));
    EXPECT_TRUE(tela.Ficha().AssinaturaVisivel());
    // two antimicrobials: the other three rows print empty
    EXPECT_EQ(valor("ANTIMICROBIANO2"), n("VANCOMICINA"));
    EXPECT_EQ(valor("ANTIMICROBIANO3"), QString());
    const QStringList t = textos();
    // 17/03/2026 is the end of the first treatment: the request's 10 March plus the seven days
    // added by solicitacao.
    for (const char *esperado : {"SOLICITAÇÃO DE ANTIBIÓTICO DE USO RESTRITO", "COMISSÃO DE FARMÁCIA E TERAPÊUTICA - CCIH",
                                 "MEROPENEM", "3 g", "17/03/2026", "CULTURA POSITIVA", "PNEUMONIA",
                                 "Clereance de Creatina (se houver):", "Ficha_Antibiotico2"})
        EXPECT_TRUE(t.contains(n(esperado))) << esperado;
}

TEST_F(ControleAntibioticosTest, SemProfissionalImprimeODoUsuarioESemMovimentoOLeitoFicaVazio)
{
    // Links the logged user to the nutritionist. The request names nobody, so the form falls back
    // on the professional of the user, whose council is CRN; no signature was stored for her, so
    // none shows.
    a.fatura(n("UPDATE USUARIOS SET MEDICO = :M WHERE CODIGO = :U"), {{n("M"), a.nutricionista}, {n("U"), a.ana}});
    // Names and values are parallel lists matched by position, so both must be extended together.
    a.ambiente.ctx.VetorConfig << n("TituloCCIH");
    a.ambiente.ctx.VetorConfigVal << n("CCIH - HOSPITAL SÃO LUCAS");
    imprime(semMedico);
    EXPECT_EQ(valor("MEDICO"), n("NINA SOUZA"));
    EXPECT_EQ(valor("CONSELHO"), n("CRN:777 / SP"));
    EXPECT_FALSE(tela.Ficha().AssinaturaVisivel());
    EXPECT_EQ(valor("COMISSAO"), n("CCIH - HOSPITAL SÃO LUCAS"));

    // The same form object now prints another patient's request, this time straight to the
    // printer, which the second argument of Saida has to report.
    tela.DiretoImpressora = true;
    imprime(doJoao);
    ASSERT_EQ(documentos.size(), 2u);
    EXPECT_TRUE(diretos.back());
    EXPECT_EQ(valor("NOME"), n("JOAO PEREIRA"));
    EXPECT_EQ(valor("LEITO"), QString());
    EXPECT_EQ(valor("GESTANTE"), n("Não"));
    // nothing of the previous request carries over
    EXPECT_EQ(valor("INDICE"), QString::number(doJoao));
    EXPECT_EQ(valor("MEDICO"), n("DR. PAULO ROCHA"));
}

TEST_F(ControleAntibioticosTest, JanelaDoMenuMostraAListaSoParaLer)
{
    // Registration must precede the lookup, since the menu finds the factory by class name.
    RegistraTelasAntibioticos();
    ASSERT_TRUE(MenuPrincipal::fabrica(n("TControleAntibioticos")));
    TControleAntibioticosWindow janela;
    // The window's logic is not the fixture's tela, so without this callback its output would not
    // reach the vectors.
    janela.logica().Saida = [this](const ReportDocument &d, bool direto) {
        documentos.push_back(d);
        diretos.push_back(direto);
    };
    janela.show();
    // Showing the window has to load the list by itself: no activation is called here, and the
    // fixture wrote three requests.
    ASSERT_EQ(janela.grade()->model()->rowCount(), 3);
    EXPECT_TRUE(janela.grade()->readOnly());
    janela.findChild<QPushButton *>(n("Imprime"))->click();
    EXPECT_EQ(documentos.size(), 1u);
}
