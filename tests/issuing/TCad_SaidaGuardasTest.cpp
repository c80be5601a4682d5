// The edit guards of an exit, tried through the datasets on exits in every state: each
// operation either goes on or shows its exact message, of its kind, and leaves the dataset in
// browse mode.

#include "AmbienteSaida.h"

#include "base/SilentAbort.h"

#include <functional>
#include <ostream>

namespace {

// Tries seven edit operations on an exit in each state of a table and compares the box shown, or
// its absence, with the expected answer. The numeric order below ties the code together: it
// indexes nomeOperacao, Caso::esperado and the list of actions in tenta, and tenta picks the
// dataset by comparing with ExcluiItem, so a new operation must be added in all of them at the
// same position. Operacoes stays last because it is the count. CadaOperacao calls tenta once per
// operation, each time on a newly created exit, and only then fills in the exit's number, unknown
// until that moment.
enum Operacao { Cabecalho, IncluiItem, EditaItem, ExcluiItem, IncluiKit, EditaKit, ExcluiKit, Operacoes };

const char *nomeOperacao[] = {"cabeçalho", "inclui item", "edita item", "exclui item",
                              "inclui kit", "edita kit",  "exclui kit"};

// Expected answers: "" the operation goes on; otherwise "W:" (warning) or "E:" (error) and the
// text, where %1 stands for the exit's number and %2 for the minimum date.
const QString ASS_MOD = QStringLiteral("Saida assinada digitalmente. impossível modificar");
const QString ASS_INC = QStringLiteral("Saida assinada digitalmente. impossível incluir novos itens");
const QString OUTRO = QStringLiteral("Esta Saida foi realizada pelo Estoque: 2.\rimpossível realizar operação");
const QString LIMITE = QStringLiteral("Saída já impressa/Data Superior ao permitido. Impossível modificar\r"
                                      "No momento esta configurado para 3 dias no cadastro de Empresas,\r"
                                      "paramatros: diaslimetesaida");
const QString IMP7 = QStringLiteral("Saída já impressa.\rCodigo da Saida:%1\rImpossível modificar (7)");
const QString IMPASS2 = QStringLiteral("Saída já impressa ou assinada.\rCodigo da Saida:%1\rImpossível modificar (2)");
const QString IMPASS1 = QStringLiteral("Saída já impressa ou assinada.\rCodigo da Saida:%1\rImpossível modificar (1)");
const QString AJ = QStringLiteral("Saida Realizada por Ajuste. impossível modificar");
const QString AJ_EXC = QStringLiteral("Saída Realizada por Ajuste. Impossível modificar!");
const QString MIN = QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara Saidas é de %2\r"
                                   "impossível lançar com data inferior");
const QString IMP6 = QStringLiteral("Saída já impressa.\rCodigo da Saida:%1\rImpossível modificar (6)");
const QString IMP4 = QStringLiteral("Saída já impressa.\rCodigo da Saida:%1\rImpossível modificar (4)");

// Joined with + and not with arg(), so that %1 stays in the text until CadaOperacao replaces it.
// The three flags say which conditions blocked the kit: imp5(true, false, false) ends its first
// condition with "Verdadeiro" and the other two with "Falso". The whole text is compared exactly,
// spelling included.
QString imp5(bool limite, bool emergencia, bool internamento)
{
    auto v = [](bool b) { return b ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso"); };
    return QStringLiteral("Saída já impressa.\rCodigo da Saida:%1\rImpossível modificar (5)\r"
                          "1 - limite de dias para alteação) = ")
           + v(limite) + QStringLiteral("\r2 - atendimento de emergência com paciente = ") + v(emergencia)
           + QStringLiteral("\r3 - internameno, com paciente e tratamento") + v(internamento);
}

QString W(const QString &t) { return QStringLiteral("W:") + t; }
QString E(const QString &t) { return QStringLiteral("E:") + t; }

// The rows of casos() fill this by position, so a field inserted in the middle shifts the values
// of every row.
struct Caso {
    const char *nome;
    QString impresso;
    // Not zero means signed; the signed rows use 4.
    int assinatura = 0;
    QString stok = QStringLiteral("1");
    QString tipo = QStringLiteral("1");
    // The limit quoted in LIMITE is 3 days and counts as inside: a printed exit 3 days old still
    // opens its header, one 4 days old does not.
    int diasAtras = 0;
    int plano = 0; // CPS1.CODIGOPLA of the exit's attendance; 0 = no attendance
    int tratamento = 0;
    int dataMinimaDiasAtras = -1; // -1 = no minimum date in the company register
    QString lote = QStringLiteral("L1");
    // One answer per operation, in the order of Operacao.
    QString esperado[Operacoes];
};

const QString OK;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Caso;
// a failure then names the row instead of dumping its bytes.
void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

// Rows next to each other mostly change one factor, so a failing row points to the rule behind it.
// With attendance plan 3, for example, setting tratamento from 0 to 5 turns the three kit answers
// from OK into imp5(false, false, true), IMP6 and IMP4.
std::vector<Caso> casos()
{
    const QString S = QStringLiteral("S");
    // Some rows fix which guard answers first when several apply. On an exit both signed and
    // printed, a new line is refused as printed (IMP7) but a new kit as signed (ASS_INC). An
    // adjustment (tipo 9) of stock 2 gets the adjustment text on lines and kits, not the one about
    // the other stock.
    return {
        {"aberta", {}, 0, "1", "1", 0, 0, 0, -1, "L1", {OK, OK, OK, OK, OK, OK, OK}},
        {"sem data minima, antiga e aberta", {}, 0, "1", "1", 4000, 0, 0, -1, "L1", {OK, OK, OK, OK, OK, OK, OK}},
        {"impressa sem paciente", S, 0, "1", "1", 0, 0, 0, -1, "L1",
         {OK, E(IMP7), E(IMPASS2), E(IMPASS1), OK, OK, OK}},
        {"impressa no limite de dias", S, 0, "1", "1", 3, 0, 0, -1, "L1",
         {OK, E(IMP7), E(IMPASS2), E(IMPASS1), OK, OK, OK}},
        {"impressa um dia alem do limite", S, 0, "1", "1", 4, 0, 0, -1, "L1",
         {W(LIMITE), E(IMP7), E(IMPASS2), E(IMPASS1), E(imp5(true, false, false)), E(IMP6), E(IMP4)}},
        {"impressa ambulatorial", S, 0, "1", "1", 0, 1, 0, -1, "L1",
         {OK, E(IMP7), E(IMPASS2), E(IMPASS1), E(imp5(false, true, false)), E(IMP6), E(IMP4)}},
        {"impressa internamento 7 sem tratamento", S, 0, "1", "1", 0, 7, 0, -1, "L1",
         {OK, E(IMP7), E(IMPASS2), E(IMPASS1), OK, E(IMP6), E(IMP4)}},
        {"impressa internamento 3 sem tratamento", S, 0, "1", "1", 0, 3, 0, -1, "L1",
         {OK, E(IMP7), E(IMPASS2), E(IMPASS1), OK, OK, OK}},
        {"impressa internamento 3 com tratamento", S, 0, "1", "1", 0, 3, 5, -1, "L1",
         {OK, E(IMP7), E(IMPASS2), E(IMPASS1), E(imp5(false, false, true)), E(IMP6), E(IMP4)}},
        {"assinada sem impressao", {}, 4, "1", "1", 0, 0, 0, -1, "L1",
         {OK, E(ASS_INC), E(IMPASS2), E(IMPASS1), E(ASS_INC), E(ASS_MOD), OK}},
        {"assinada e impressa", S, 4, "1", "1", 0, 0, 0, -1, "L1",
         {W(ASS_MOD), E(IMP7), E(IMPASS2), E(IMPASS1), E(ASS_INC), E(ASS_MOD), OK}},
        {"de outro estoque", {}, 0, "2", "1", 0, 0, 0, -1, "L1",
         {W(OUTRO), W(OUTRO), W(OUTRO), E(OUTRO), E(OUTRO), W(OUTRO), E(OUTRO)}},
        {"ajuste de outro estoque", {}, 0, "2", "9", 0, 0, 0, -1, "L1",
         {OK, E(AJ), E(AJ), E(AJ_EXC), E(AJ), E(AJ), E(AJ)}},
        {"antes da data minima", {}, 0, "1", "1", 20, 0, 0, 10, "L1",
         {OK, W(MIN), W(MIN), E(MIN), E(MIN), W(MIN), E(MIN)}},
        {"antes da data minima, item nao dispensado", {}, 0, "1", "1", 20, 0, 0, 10, "Não Dispensar",
         {OK, W(MIN), W(MIN), OK, E(MIN), W(MIN), E(MIN)}},
    };
}

} // namespace

class GuardasSaidaTest : public AmbienteSaida, public ::testing::WithParamInterface<Caso> {
protected:
    // Runs the operation on a fresh exit in the case's state: "" when it went on, else the kind
    // and text of the one box it showed.
    QString tenta(const Caso &c, Operacao op, qint64 &cod)
    {
        NovaSaida n;
        n.impresso = c.impresso;
        n.assinatura = c.assinatura;
        n.stok = c.stok;
        n.tipo = c.tipo;
        n.diasAtras = c.diasAtras;
        n.atendimento = c.plano ? atendimento(c.plano) : 0;
        n.tratamento = c.tratamento;
        n.lote = c.lote;
        cod = criaSaida(n);

        TCad_Saida &s = abre();
        // Zero days is a real minimum date, today, which is why -1 marks its absence; an invalid
        // QDate carries that absence on.
        travaSaidas(c.dataMinimaDiasAtras >= 0 ? QDate::currentDate().addDays(-c.dataMinimaDiasAtras) : QDate());
        s.AbreSaida(cod);
        // Indexed by op, so the order must be that of Operacao.
        const std::function<void()> acoes[] = {
            [&] { s.Saida1.edit(); },   [&] { s.Saida2.append(); }, [&] { s.Saida2.edit(); },
            [&] { s.Saida2.remove(); }, [&] { s.Saida3.append(); }, [&] { s.Saida3.edit(); },
            [&] { s.Saida3.remove(); },
        };
        // Relies on the enum order: 1 to 3 act on the lines, 4 to 6 on the kits.
        Dataset *alvo = op == Cabecalho ? &s.Saida1 : op <= ExcluiItem ? &s.Saida2 : &s.Saida3;
        // Boxes shown while the exit was being opened must not count as the operation's answer.
        a.prompter.shown.clear();
        bool recusou = false;
        // Only SilentAbort counts as a refusal; another exception leaves the function and fails
        // the test.
        try {
            acoes[op]();
        } catch (const SilentAbort &) {
            recusou = true;
        }
        QString resposta;
        if (recusou) {
            EXPECT_EQ(a.prompter.shown.size(), 1u);
            EXPECT_EQ(alvo->state(), Dataset::State::Browse);
            if (!a.prompter.shown.empty()) {
                const auto &box = a.prompter.shown.front();
                // The kind is part of the answer. "?:" matches no expected text, so a box of
                // another kind fails the comparison.
                resposta = (box.kind == Prompter::Kind::Warning ? QStringLiteral("W:")
                            : box.kind == Prompter::Kind::Error ? QStringLiteral("E:")
                                                                : QStringLiteral("?:"))
                           + box.text;
            }
        } else {
            // An operation that goes on must be silent. After an edit or append the dataset is
            // still editing and is cancelled, while a remove has nothing left to cancel.
            EXPECT_TRUE(a.prompter.shown.empty());
            if (alvo->isEditing())
                alvo->cancel();
        }
        saida.reset();
        return resposta;
    }
};

TEST_P(GuardasSaidaTest, CadaOperacao)
{
    const Caso &c = GetParam();
    const QString minima = c.dataMinimaDiasAtras >= 0
                               ? QDate::currentDate().addDays(-c.dataMinimaDiasAtras).toString(QStringLiteral("dd/MM/yyyy"))
                               : QString();
    for (int op = 0; op < Operacoes; ++op) {
        qint64 cod = 0;
        const QString obtido = tenta(c, Operacao(op), cod);
        QString esperado = c.esperado[op];
        // Answers without placeholders pass through unchanged, which is why replace() is used and
        // not arg().
        esperado.replace(QStringLiteral("%1"), QString::number(cod)).replace(QStringLiteral("%2"), minima);
        EXPECT_EQ(obtido, esperado) << c.nome << " / " << nomeOperacao[op];
    }
}

INSTANTIATE_TEST_SUITE_P(Estados, GuardasSaidaTest, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso> &info) {
                             // GoogleTest does not accept spaces or commas in test names: "sem
                             // data minima, antiga e aberta" becomes
                             // "sem_data_minima__antiga_e_aberta". Row names must stay unique and
                             // without accents.
                             QString n = QString::fromUtf8(info.param.nome);
                             n.replace(u' ', u'_').replace(u',', u'_');
                             return n.toStdString();
                         });

// A line being changed is recorded for the refresh after saving; a kit line being deleted
// leaves its key for the kit clean-up.
TEST_F(AmbienteSaida, GuardasRegistramOItemEmAlteracaoEOKitExcluido)
{
    const qint64 cod = criaSaida({});
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    s.Saida2.edit();
    EXPECT_TRUE(s.AlterandoItem);
    // Positions count from 1, so this is the first line.
    EXPECT_EQ(s.PosicaoItem, 1);
    s.Saida2.cancel();
    s.Saida2.append();
    // The append has to clear the mark left by the edit before it, or a new line would be taken
    // for a changed one.
    EXPECT_FALSE(s.AlterandoItem);
    s.Saida2.cancel();
    // Read before the remove, because afterwards the dataset no longer stands on this kit.
    const QVariant kit = s.Saida3.fieldByName("SEQUENCIA").value();
    s.Saida3.remove();
    EXPECT_EQ(s.SequenciaKitExcluido, kit);
}
