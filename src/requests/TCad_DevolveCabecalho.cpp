// The header's field rules (cost centre, attendance, treatment, date, type), the checks before
// a header is saved, and the attendance shown with the note.

#include "requests/TCad_Devolve.h"
#include "requests/ConfiguracaoPedido.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

namespace {

using Kind = Prompter::Kind;

QString dataTexto(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The day up to which billing audited a treatment; an unreadable value is no day.
QDate diaAuditado(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    // The formats are tried in turn and the first valid reading wins. A text that fits none of
    // them falls out of the loop as an invalid date, so validaTratamento then sees no audited day
    // and refuses nothing on its account.
    for (const char *formato : {"dd/MM/yyyy", "yyyy-MM-dd", "dd/MM/yy"})
        if (const QDate d = QDate::fromString(t, QLatin1String(formato)); d.isValid())
            return d;
    return {};
}

} // namespace

// The company's dataset is opened on first use and left open. An invalid date means that no
// minimum is set, so callers must test isValid() before comparing: validaData applies no lower
// limit of this kind without it.
QDate TCad_Devolve::dataMinima()
{
    Dataset &empresa = m_dados.Empresas();
    if (!empresa.active())
        empresa.open();
    if (empresa.isEmpty())
        return {};
    const Field *f = empresa.findField("DATASTOKDEVOLUCAO");
    return f && !f->isNull() ? f->asDateTime().date() : QDate();
}

// Only the exact value "N" turns the negative balance check on; an empty setting or another text
// leaves it off.
bool TCad_Devolve::recusaNegativo() const
{
    return m_ctx.AceitaSaldoNegativo.trimmed() == u"N";
}

// An empty cost centre passes, since the field may be left blank. Once filled it must exist and
// not have ATIVO = "N"; a null or other value there counts as active.
void TCad_Devolve::validaCCusto(Field &f)
{
    if (f.isNull() || f.asString().trimmed().isEmpty())
        return;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT ATIVO FROM CCUSTO WHERE CCUSTO = :CCUSTO"));
    q.setParam(QStringLiteral("CCUSTO"), InteiroDoCampo(f));
    q.open();
    if (q.eof())
        recusa(Kind::Warning, QStringLiteral("Centro de custo não encontrado"));
    if (q.field(0).asString().trimmed() == u"N")
        recusa(Kind::Warning, QStringLiteral("Centro de custo desativado"));
}

TCad_Devolve::DadosAtendimento TCad_Devolve::LeAtendimento(qint64 atendimento)
{
    return LeAtendimentoPedido(transFatura(), atendimento);
}

void TCad_Devolve::validaAtendimento(Field &f)
{
    const qint64 atendimento = InteiroDoCampo(f);
    if (atendimento == 0)
        return;
    // Closing takes the lines off the bill of the attendance stored in the header, so putting in
    // another number under existing lines would charge their return to a different patient.
    if (DEV2.active() && !DEV2.isEmpty())
        recusa(Kind::Warning, QStringLiteral("Não é possivel Modificar Prontuário com itens lançados na Devolução "));
    const DadosAtendimento a = LeAtendimento(atendimento);
    if (!a.encontrado) {
        TratamentoHabilitado = false;
        recusa(Kind::Warning, QStringLiteral("Prontuário não Encontrado"));
    }
    // Without the setting, a discharged patient is refused outright. With it, the limit day itself
    // still passes: with 3 days and today the 10th, a discharge on the 7th is accepted and one on
    // the 6th refused. A setting that is no number counts as 0, which leaves only discharges of
    // today.
    if (a.alta.isValid()) {
        const QString dias = iniMain(false, "aceitadevolucaodias");
        if (dias.isEmpty())
            recusa(Kind::Warning, QStringLiteral("Paciente se Encontra de Alta!"));
        if (a.alta.date() < QDate::currentDate().addDays(-dias.toInt()))
            recusa(Kind::Warning, QStringLiteral("Paciente se Encontra de Alta a mais de ") + dias + QStringLiteral(" dias"));
    }
    if (a.fatura > 0)
        recusa(Kind::Warning, QStringLiteral("Conta Já Enviada"));
    // Filled only once the refusals above have passed, so an attendance they refuse does not
    // replace the one loaded before. antesGravarCabecalho and AtualizaAtendimento compare
    // AtendimentoCarregado with the header's number and reuse this reading.
    Atendimento = a;
    AtendimentoCarregado = atendimento;
    Tratamentos.clear();
    Query t(transFatura());
    t.setSql(QStringLiteral("SELECT INTER2.TRATAMENTO, TRATAMENTO.NOME, INTER2.A_DATA FROM INTER2\n"
                            "JOIN TRATAMENTO ON TRATAMENTO.TRATAMENTO = INTER2.TRATAMENTO\n"
                            "WHERE INTER2.CODIGOINT = :CODIGOINT AND INTER2.A_DATAFIM IS NULL\n"
                            "ORDER BY INTER2.A_DATA, INTER2.INTER2NO"));
    t.setParam(QStringLiteral("CODIGOINT"), atendimento);
    for (t.open(); !t.eof(); t.next())
        Tratamentos.append({t.field(0).asInteger(), t.field(1).asString().trimmed(),
                            t.field(2).isNull() ? QDate() : t.field(2).asDateTime().date()});
    TratamentoHabilitado = true;
    // A treatment is filled in only when exactly one is open; with two or more the choice stays
    // with the user.
    if (iniMain(false, "lancatratamento", QStringLiteral("0")) == u"1" && Tratamentos.size() == 1)
        DEV1.fieldByName("TRATAMENTO").setValue(Tratamentos.first().codigo);
    if (LeParametroEmpresa(QStringLiteral("ChecaTravaTudoCPS")).trimmed() == u"S") {
        Query c(transFatura());
        c.setSql(QStringLiteral("SELECT TRAVATUDO FROM CPS1 WHERE CODIGOCPS = :CODIGOCPS"));
        c.setParam(QStringLiteral("CODIGOCPS"), atendimento);
        if (c.singleValue().toString().trimmed() == u"S") {
            Prompter::current().warning(
                QStringLiteral("Atenção CPS está Travada.\rFavor entrar em contato com o Faturamento."));
            // The whole header edit is dropped, not just this field. The throw then stops the
            // write that ran this rule, the user having already been told why.
            DEV1.cancel();
            throw SilentAbort();
        }
    }
}

void TCad_Devolve::validaTratamento(Field &f)
{
    const QString t = f.isNull() ? QString() : f.asString().trimmed();
    if (t.isEmpty() || t == u"0")
        return;
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT FATURANO, TRAVADIA FROM INTER2 WHERE CODIGOINT = :CODIGOINT AND TRATAMENTO = :T"));
    q.setParam(QStringLiteral("CODIGOINT"), InteiroDoCampo(DEV1.fieldByName("CODIGOINT")));
    q.setParam(QStringLiteral("T"), InteiroDoCampo(f));
    q.open();
    if (q.eof())
        recusa(Kind::Error, QStringLiteral("Tratamento não Cadastrado"));
    // A null here is refused just as a nonzero number is; a stored 0 lets the treatment through.
    const QVariant faturano = q.value(0);
    if (faturano.isNull() || faturano.toString().trimmed().toLongLong() != 0)
        recusa(Kind::Error, QStringLiteral("Atenção não é possivel utilizar esse tratamento\rtratamento já utilizado"));
    const QDate auditado = diaAuditado(q.value(1));
    const Field &data = DEV1.fieldByName("DATA");
    // The audited day itself is closed too: audited up to the 10th, a note dated the 10th is
    // refused and one dated the 11th passes. With either date missing there is nothing to compare.
    if (auditado.isValid() && !data.isNull() && auditado >= data.asDateTime().date())
        recusa(Kind::Error, QStringLiteral("Atenção não é possivel utilizar esse tratamento\rcom a data especificada da "
                                           "saida. Tratamento Auditado para essa data"));
}

void TCad_Devolve::validaData(Field &f)
{
    if (f.isNull())
        return;
    const QDate nova = f.asDateTime().date();
    const QDate hoje = QDate::currentDate();
    const QDate antiga = QDate::fromString(DataAntiga, QStringLiteral("dd/MM/yyyy"));
    // Only a stored note moved to a later day needs this. Its units would then enter stock later:
    // a return of 5 moved from the 1st to the 10th leaves the days between 5 units short, which
    // may push a balance below zero. An empty DataAntiga gives an invalid date and skips the
    // check.
    if (DEV1.state() == Dataset::State::Edit && recusaNegativo() && antiga.isValid() && nova > antiga
        && DEV2.active()) {
        Query q(transZelva());
        // DISTINCT, so a product on several lines has its balance worked out once.
        q.setSql(QStringLiteral("SELECT DISTINCT NUMERO FROM DEV2 WHERE CODDEV = :CODDEV"));
        q.setParam(QStringLiteral("CODDEV"), InteiroDoCampo(DEV1.fieldByName("NUMERO")));
        QList<int> produtos;
        for (q.open(); !q.eof(); q.next())
            produtos << q.field(0).asInteger();
        bool falhou = false;
        for (int produto : produtos)
            if (!m_dados.CalcSaldoIntegro(produto, DataAntiga, nova, QStringLiteral("1")))
                falhou = true;
        if (falhou)
            recusa(Kind::Warning, QStringLiteral("A mudança para a data solicitada não pode ser\rrealizada por implicar "
                                                 "em saldo negativo do produto\rnesta data"));
    }
    if (nova < QDate(2001, 1, 1))
        recusa(Kind::Warning, QStringLiteral("Data Invalida"));
    if (const QDate minima = dataMinima(); minima.isValid() && nova < minima)
        recusa(Kind::Warning, QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara Devolução é de ")
                                  + dataTexto(minima) + QStringLiteral("\rimpossível lançar com data inferior"));
    // A warning only; the date is kept. Exactly five days back gives none: on the 10th, the 5th
    // passes silently and the 4th warns.
    if (nova < hoje.addDays(-5))
        Prompter::current().warning(QStringLiteral("Atenção observe da Data digitada.\rData c/ diferença significante "
                                                   "em\rrelação a data atual"));
    if (nova > hoje)
        recusa(Kind::Error, QStringLiteral("Atenção Data digitada > que hoje\rimpossível continuar"));
}

// A null becomes an empty text and is refused, so the type cannot be cleared. The comparison is on
// text: "1" passes, "01" does not.
void TCad_Devolve::validaTipo(Field &f)
{
    const QString t = f.isNull() ? QString() : f.asString().trimmed();
    if (t != u"1" && t != u"9" && t != u"0")
        recusa(Kind::Error, QStringLiteral("Tipo não Permitido para esse campo\rSomente possivel preencher (1-0-9)"));
}

void TCad_Devolve::antesGravarCabecalho(Dataset &d)
{
    const qint64 atendimento = InteiroDoCampo(d.fieldByName("CODIGOINT"));
    // Either setting alone turns the rule on. It matters at closing: Fechar takes nothing off the
    // bill of an inpatient account (plan 3) when the note names no treatment.
    if (SaidaComTratamento == u"S" || iniMain(false, "saidacomtratamento", QStringLiteral("0")) == u"1") {
        const DadosAtendimento a = atendimento == AtendimentoCarregado ? Atendimento : LeAtendimento(atendimento);
        if (atendimento > 0 && a.encontrado && a.plano == 3 && InteiroDoCampo(d.fieldByName("TRATAMENTO")) == 0)
            recusa(Kind::Error, QStringLiteral("É obrigatório a escolha de um tratamento para paciente internado."));
    }
    if (iniMain(true, "devolvecompedido", QStringLiteral("N")) == u"S" && InteiroDoCampo(d.fieldByName("PEDIDO")) <= 0)
        recusa(Kind::Error, QStringLiteral("Impossível Devolver sem Pedido, Será Necessário Cancelar a Operação"));
    // Noted before the post, while the dataset still tells an insert from an edit.
    m_gravandoNova = d.state() == Dataset::State::Insert;
    // A provisional number: with the generator at 41 the note gets 42, but another workstation may
    // take that one first, so nothing should rely on it as the final key.
    if (m_gravandoNova)
        d.fieldByName("NUMERO").setValue(NumeroEsperado());
}

// ---------------------------------------------------------------- the attendance shown

void TCad_Devolve::AtualizaAtendimento()
{
    const qint64 atendimento = DEV1.active() && !DEV1.isEmpty() ? InteiroDoCampo(DEV1.fieldByName("CODIGOINT")) : 0;
    // With no note or no attendance everything is cleared, so the previous patient's data does not
    // stay beside this note.
    if (atendimento <= 0) {
        Atendimento = {};
        AtendimentoCarregado = 0;
        Tratamentos.clear();
        TratamentoHabilitado = false;
        return;
    }
    const int tratamento = int(InteiroDoCampo(DEV1.fieldByName("TRATAMENTO")));
    // The attendance is read again only when its number changes, while the treatments below are
    // read on each call, because their query also depends on the treatment this note names.
    if (atendimento != AtendimentoCarregado) {
        Atendimento = LeAtendimento(atendimento);
        AtendimentoCarregado = atendimento;
    }
    Tratamentos = TratamentosDoAtendimento(transFatura(), atendimento, tratamento);
    TratamentoHabilitado = DEV1.isEditing() || tratamento > 0;
}

void TCad_Devolve::PacienteEscolhido(qint64 atendimento)
{
    // Zero means nothing was picked, and a note that is not being edited must not be changed by
    // the picker.
    if (atendimento == 0 || !DEV1.isEditing())
        return;
    DEV1.fieldByName("CODIGOINT").setValue(atendimento);
    AtualizaAtendimento();
}

void TCad_Devolve::BuscaPeloMapa()
{
    if (PoeAtendimentoDoMapa(MapaOcupacao, DEV1))
        AtualizaAtendimento();
}

std::vector<ItemLista> TCad_Devolve::CentrosCusto() const
{
    return CentrosCustoAtivos(transZelva());
}

std::vector<ItemLista> TCad_Devolve::MotivosDevolucao() const
{
    // The leading :: is required: inside the class the plain name finds this method, which takes
    // no argument, and hides the free function.
    return ::MotivosDevolucao(transZelva());
}

std::vector<ItemLista> TCad_Devolve::UnidadesNegocio() const
{
    return LeListaCodigos(transFatura(), QStringLiteral("SELECT CODIGO, NOME FROM UNIDADENEGOCIO ORDER BY NOME"));
}
