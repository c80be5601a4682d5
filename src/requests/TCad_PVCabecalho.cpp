// The header's field rules (cost centre, attendance, date, type), the checks before a header is
// saved, and the attendance panel.

#include "requests/TCad_PV.h"
#include "requests/ConfiguracaoPedido.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Mensagem.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

#include <cstdlib>

namespace {

using Kind = Prompter::Kind;

} // namespace

// Refuses a cost centre that is not in CCUSTO or is switched off. A value of zero or below passes
// unchecked, so this rule alone does not make the field required.
void TCad_PV::validaCCusto(Field &f)
{
    const qint64 cc = inteiro(f);
    if (cc <= 0)
        return;
    // Cost centres are this installation's, whichever stock the request goes to.
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT ATIVO FROM CCUSTO WHERE CCUSTO = :CCUSTO"));
    q.setParam(QStringLiteral("CCUSTO"), cc);
    q.open();
    if (q.eof())
        recusa(Kind::Warning, QStringLiteral("Centro de custo não encontrado. Cód. ") + QString::number(cc));
    // Only an explicit N refuses; a null or blank ATIVO passes.
    if (q.field(0).asString().trimmed() == u"N")
        recusa(Kind::Warning, QStringLiteral("Centro de custo cód. ") + QString::number(cc) + QStringLiteral(" desativado"));
}

// Reads the attendance and adds the display texts for its type and admission date. When it is not
// found, the result comes back early with those texts unset, so a caller that needs the row must
// test encontrado itself.
TCad_PV::DadosAtendimento TCad_PV::LeAtendimento(qint64 atendimento)
{
    DadosAtendimento a;
    static_cast<AtendimentoLido &>(a) = LeAtendimentoPedido(transFatura(), atendimento);
    if (!a.encontrado)
        return a;
    // Values 1 and 2 have their own text and any other value reads as Internamento, whereas
    // recusaTratamento asks for exactly 3.
    a.tipo = a.plano == 1   ? QStringLiteral("Ambulatório")
             : a.plano == 2 ? QStringLiteral("Emergência")
                            : QStringLiteral("Internamento");
    if (a.admissao.isValid())
        a.dataAdmissao = a.admissao.toString(QStringLiteral("dd/MM/yyyy"));
    return a;
}

// Checks the attendance first and then the items already on the request. Atendimento and the
// treatment are touched only after all the checks have passed, so a refusal leaves Atendimento as
// it was.
void TCad_PV::validaAtendimento(Field &f)
{
    const qint64 atendimento = inteiro(f);
    if (atendimento == 0)
        return;
    const DadosAtendimento a = LeAtendimento(atendimento);
    if (!a.encontrado) {
        // Set before recusa, because the code after a refusal is not meant to run.
        TratamentoHabilitado = false;
        recusa(Kind::Information, QStringLiteral("Prontuário não Encontrado"));
    }
    if (a.alta.isValid())
        recusa(Kind::Information, QStringLiteral("Paciente se Encontra de Alta!"));
    // Only a header being edited can already have stored items that clash with the chosen patient;
    // one being inserted skips the query.
    if (PV1.state() == Dataset::State::Edit) {
        Query q(*m_trPedido);
        q.setSql(QStringLiteral("SELECT P.CODIGOMM, P.A_NOME FROM PV2\n"
                                "JOIN PRODUTOS P ON P.NUMERO = PV2.CODIGO\n"
                                "WHERE PV2.NUMERO = :NUMERO AND P.PODEPACIENTE = 'N'\n"
                                "ORDER BY PV2.SEQUENCIA"));
        q.setParam(QStringLiteral("NUMERO"), PV1.fieldByName("NUMERO").value());
        q.open();
        bool algum = false;
        for (; !q.eof(); q.next()) {
            algum = true;
            Prompter::current().warning(q.field(0).asString().trimmed() + QStringLiteral(" - ")
                                        + q.field(1).asString().trimmed() + u'\r'
                                        + QStringLiteral(" não pode ser Solicitado para pacientes"));
        }
        // The refusal waits for the loop to end, so the user is warned of each blocked item before
        // the attendance is turned down once.
        if (algum)
            recusa(Kind::Error, QStringLiteral("Não é possivel selecionar o Paciente.\rExistem itens no pedido que não "
                                               "podem\rser solicitado para pacientes."));
    }
    Atendimento = a;
    Query t(transFatura());
    t.setSql(QStringLiteral("SELECT INTER2.TRATAMENTO FROM INTER2\n"
                            "JOIN TRATAMENTO ON TRATAMENTO.TRATAMENTO = INTER2.TRATAMENTO\n"
                            "WHERE INTER2.CODIGOINT = :CODIGOINT"));
    t.setParam(QStringLiteral("CODIGOINT"), atendimento);
    t.open();
    QList<int> tratamentos;
    for (; !t.eof(); t.next())
        tratamentos << t.field(0).asInteger();
    TratamentoHabilitado = true;
    // The treatment is filled in only when the attendance has exactly one; with none, or with two,
    // the choice stays with the user. Either of the two settings turns this on.
    if ((lancatratamento == u"S" || iniMain(false, "lancatratamento") == u"1")
        && tratamentos.size() == 1)
        PV1.fieldByName("TRATAMENTO").setValue(tratamentos.first());
}

// Warns about a distant date but does not refuse it. The distance counts both ways: with today the
// 10th, the 5th and the 15th pass quietly, while the 4th and the 16th bring the message.
void TCad_PV::validaData(Field &f)
{
    if (f.isNull())
        return;
    const QDate data = f.asDateTime().date();
    if (std::abs(data.daysTo(QDate::currentDate())) > 5)
        Mensagem(QStringLiteral("Atenção! Observe da Data digitada.\rData c/ diferença significante em\rrelação a data atual"),
                 2);
}

// Compares two fields, so it needs both the attendance and the date filled and lets the header
// through while either is missing. Only whole days count: for an admission on the 10th, a request
// dated the 9th is refused and one dated the 10th is accepted.
void TCad_PV::SaiData()
{
    if (!PV1.active() || PV1.isEmpty())
        return;
    const qint64 atendimento = inteiro(PV1.fieldByName("CODIGOINT"));
    const Field &data = PV1.fieldByName("DATA");
    if (atendimento == 0 || data.isNull())
        return;
    const DadosAtendimento a = LeAtendimento(atendimento);
    if (a.admissao.isValid() && a.admissao > data.asDateTime().date())
        recusa(Kind::Error, QStringLiteral("Não é possivel solicitar produtos em data inferior a internação"));
}

// The digit before the dash is the code stored in TIPOSOLPROD, and it is not the position in the
// list: code 4 sits at index 2. IndiceTipo and EscolheTipo translate between the two and rely on
// one-character codes followed by a dash.
const QStringList &TCad_PV::TiposSolicitacao()
{
    static const QStringList tipos{QStringLiteral("1-Solicitado"), QStringLiteral("2-Cancelado"),
                                   QStringLiteral("4-Transferência")};
    return tipos;
}

int TCad_PV::IndiceTipo(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return -1;
    const QStringList &tipos = TiposSolicitacao();
    // The dash is part of the match, so a code is found only when it is the whole text before the
    // dash.
    for (int i = 0; i < tipos.size(); ++i)
        if (tipos.at(i).startsWith(c + u'-'))
            return i;
    return -1;
}

void TCad_PV::EscolheTipo(int indice)
{
    if (!PV1.isEditing() || indice < 0 || indice >= TiposSolicitacao().size())
        return;
    PV1.fieldByName("TIPOSOLPROD").setValue(TiposSolicitacao().at(indice).left(1));
}

// Uses the same setting and request type as calculaSaldos, so the columns are shown just where
// that method computes them.
bool TCad_PV::ColunasSaldoVisiveis() const
{
    return LiberaSaldoMaxporEst == u"S" && PV1.active() && !PV1.isEmpty()
           && PV1.fieldByName("TIPOSOLPROD").asString().trimmed() == u"4";
}

// Returns the refusal instead of raising it, so that guardaComum and antesGravarCabecalho can each
// deal with it. The attendance is read last, once the cheaper tests have left a request with an
// attendance and no treatment; quebra only adds a line break to the message.
std::optional<Recusa> TCad_PV::recusaTratamento(const EstadoPV &e, bool quebra)
{
    if (SaidaComTratamento != u"S" || e.atendimento <= 0 || e.tratamento != 0)
        return std::nullopt;
    if (LeAtendimento(e.atendimento).plano != 3)
        return std::nullopt;
    return Recusa(Kind::Warning, QStringLiteral("É obrigatório a escolha de um tratamento para paciente internado.")
                                     + (quebra ? QStringLiteral("\r") : QString())
                                     + QStringLiteral("de acordo como parametro \"SaidaComTratamento\""));
}

void TCad_PV::antesGravarCabecalho(Dataset &d)
{
    // A new header gets its number before Estado reads the fields. The dataset is not browsing at
    // this point, so the values judged are the ones about to be written.
    if (d.state() == Dataset::State::Insert)
        d.fieldByName("NUMERO").setValue(NumeroEsperado());
    const EstadoPV e = Estado();
    recusa(recusaTratamento(e, false));
    if (e.estoque <= 0) {
        Mensagem(QStringLiteral("Favor informa o Estoque"), 2);
        throw SilentAbort();
    }
}

// ---------------------------------------------------------------- the attendance panel

void TCad_PV::AtualizaAtendimento()
{
    // Emptied first, so that a request without an attendance does not keep the previous patient's
    // data on the panel.
    Tratamentos.clear();
    Atendimento = {};
    const qint64 atendimento =
        PV1.active() && !PV1.isEmpty() ? inteiro(PV1.fieldByName("CODIGOINT")) : 0;
    TratamentoHabilitado = atendimento > 0;
    if (atendimento <= 0)
        return;
    Atendimento = LeAtendimento(atendimento);
    Tratamentos = TratamentosDoAtendimento(transFatura(), atendimento, int(inteiro(PV1.fieldByName("TRATAMENTO"))));
}

void TCad_PV::PacienteEscolhido(qint64 atendimento)
{
    if (atendimento == 0)
        return;
    // The header must be in edit before CODIGOINT can be set.
    if (!PV1.isEditing())
        Alterar();
    PV1.fieldByName("CODIGOINT").setValue(atendimento);
    AtualizaAtendimento();
}

void TCad_PV::BuscaPeloMapa()
{
    if (PoeAtendimentoDoMapa(MapaOcupacao, PV1))
        AtualizaAtendimento();
}


std::vector<ItemLista> TCad_PV::CentrosCusto() const
{
    return CentrosCustoAtivos(transZelva());
}

std::vector<ItemLista> TCad_PV::EstoquesAtivos() const
{
    return LeListaCodigos(transZelva(),
                          QStringLiteral("SELECT ESTOQUE, A_NOME FROM ESTOQUE WHERE ATIVO = 'S' ORDER BY A_NOME"));
}
