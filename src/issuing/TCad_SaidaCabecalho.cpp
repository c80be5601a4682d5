// The exit header's field rules (attendance, cost centre, date, type, treatment), the values
// that follow from them, the window's leave events and the checks made when the header is saved.

#include "issuing/TCad_Saida.h"

#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "documento/FuncoesDocumento.h"

namespace {

// Shows the message and returns, so the caller carries on. The rules use recusa instead where the
// value itself must be turned down.
void avisa(Prompter::Kind tipo, const QString &texto)
{
    Prompter::current().message(tipo, texto);
}

// Goes through text, so null, blank, non-numeric and overflowing values all come back as 0: " 42 "
// gives 42, "12a" gives 0. Callers read 0 as "none", which is why their tests are against 0 or "<=
// 0" and not against null.
qint64 inteiro(const QVariant &v)
{
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// A parameter that is not filled in comes back empty, so each comparison decides what a missing
// setting means: a test for "S" leaves the rule off, and a test for "N" lets the exit through.
// Case is kept.
QString parametro(const ContextoSistema &ctx, const char *chave)
{
    QString v;
    LeParametroEmpresa(ctx, QLatin1String(chave), v);
    return v.trimmed();
}

// A treatment's audit day as a date; a value that is no date counts as none.
QDate diaAuditado(const QVariant &v)
{
    if (v.isNull())
        return {};
    // A text variant also claims to convert to a date, so the result has to be checked for
    // validity. "2024-03-05" is taken here, while "05/03/2024" fails this test and is read by the
    // formats below.
    if (v.canConvert<QDate>() && v.toDate().isValid())
        return v.toDate();
    const QString t = v.toString().trimmed();
    for (const char *formato : {"dd/MM/yyyy", "yyyy-MM-dd"})
        if (const QDate d = QDate::fromString(t, QLatin1String(formato)); d.isValid())
            return d;
    return {};
}

} // namespace

// Prepares the two lookups and hooks the header's rules to its dataset. Both queries stay closed
// here; AbrePaciente and AbreTratamentos open them for one attendance, and the rules then read the
// rows those calls left open.
void TCad_Saida::instalaCabecalhoValidacoes()
{
    Paciente.setObjectName(QStringLiteral("Paciente"));
    Paciente.setSelectSql(QStringLiteral(
        "SELECT CPS1.CODIGOCPS, CPS1.CODIGOPAC, PACIENTE.A_NOME, CPS1.CONVENIO, CONVENIO.A_NOME AS NOMECONVENIO,\n"
        "MEDICOS.A_NOME AS MEDICO, CPS1.A_DATAFAT, CPS1.A_HORA, CPS1.MATRICULA, CPS1.A_GUIA, CPS1.A_TIPO, CPS1.A_CID,\n"
        "CPS1.DATASAIDA, CPS1.HORASAIDA, CPS1.MEDRESP, CPS1.PRINCIPAL, CPS1.FATURA, CPS1.ESPECIALIDADE, CPS1.CODIGOPLA,\n"
        "CPS1.TRAVATUDO FROM CPS1 LEFT JOIN PACIENTE ON (PACIENTE.CODIGOPAC = CPS1.CODIGOPAC)\n"
        "LEFT JOIN CONVENIO ON (CONVENIO.CONVENIO = CPS1.CONVENIO) LEFT JOIN MEDICOS ON (MEDICOS.A_MEDICOS = CPS1.MEDRESP)\n"
        "WHERE CPS1.CODIGOCPS = :ATENDIMENTO"));
    Tratamentos.setObjectName(QStringLiteral("Tratamentos"));
    // Lists just the treatments still open for the attendance: FATURANO is 0 and there is no end
    // date. SaiTratamentoCodigo treats absence from this list as "finished", so changing the
    // filter changes which exits get cancelled. AbreTratamentos counts on the order.
    Tratamentos.setSelectSql(QStringLiteral(
        "SELECT INTER2.TRATAMENTO, TRATAMENTO.NOME, INTER2.A_DATA, INTER2.FATURA, INTER2.A_ENVIO, INTER2.CONVENIO\n"
        "FROM INTER2 LEFT JOIN TRATAMENTO ON (TRATAMENTO.TRATAMENTO = INTER2.TRATAMENTO)\n"
        "WHERE INTER2.CODIGOINT = :ATENDIMENTO AND (INTER2.FATURANO = 0) AND (INTER2.A_DATAFIM IS NULL)\n"
        "ORDER BY INTER2.INTER2NO"));

    // Defaults a new header is given are not checked as if the user typed them.
    Saida1.beforeInsert.add(this, [this](Dataset &) { m_preenchendo = true; });
    Saida1.afterInsert.add(this, [this](Dataset &) { m_preenchendo = false; });
    // A cancel lowers the flag as well; were it left raised, the field rules below would stay
    // silent for later typing.
    Saida1.afterCancel.add(this, [this](Dataset &) { m_preenchendo = false; });

    // Ties a field to its rule. The rule sees the new value through the Field it receives, while
    // the other fields are read from Saida1 as already stored. Values set by code are checked too,
    // unless m_preenchendo is raised.
    const auto valida = [this](const char *campo, void (TCad_Saida::*regra)(Field &)) {
        Saida1.addField(QLatin1String(campo)).onValidate.add(this, [this, regra](Field &f) {
            if (!m_preenchendo && Saida1.isEditing())
                (this->*regra)(f);
        });
    };
    valida("CODIGOINT", &TCad_Saida::validaAtendimento);
    valida("CCUSTO", &TCad_Saida::validaCCusto);
    valida("DATA", &TCad_Saida::validaData);
    valida("TIPOSAIDA", &TCad_Saida::validaTipo);
    valida("TRATAMENTO", &TCad_Saida::validaTratamento);

    Saida1.beforePost.add(this, [this](Dataset &d) { verificaGravacao(d); });
    // The pending entry belongs to one header's attendance, so it is dropped on every move to
    // another record.
    Saida1.afterScroll.add(this, [this](Dataset &) { EntradaPacientePendente = 0; });
}

// Closing first makes the open run again with the new attendance. Paciente stays open afterwards,
// since the leave events, the treatment rule and the save check read it.
void TCad_Saida::AbrePaciente(qint64 atendimento)
{
    Paciente.close();
    Paciente.setParam(QStringLiteral("ATENDIMENTO"), atendimento);
    Paciente.open();
}

void TCad_Saida::AbreTratamentos(qint64 atendimento)
{
    Tratamentos.close();
    Tratamentos.setParam(QStringLiteral("ATENDIMENTO"), atendimento);
    Tratamentos.open();
    // Leaves the cursor on the treatment with the highest INTER2NO, the last in the query's order.
    Tratamentos.last();
}

// Tests the state because a queued call may arrive after the header has been saved or cancelled.
void TCad_Saida::cancelaCabecalho()
{
    if (Saida1.isEditing())
        Saida1.cancel();
}

// Loads the patient, then runs the refusals, and only after them opens the treatments and works
// out the values that follow from the attendance. Keep that order: a refused attendance must not
// enable the treatment or queue changes to the header. An attendance of 0 skips all this and just
// clears the pending entry.
void TCad_Saida::validaAtendimento(Field &f)
{
    const qint64 atendimento = inteiro(f.value());
    if (atendimento != 0) {
        AbrePaciente(atendimento);
        if (Paciente.isEmpty()) {
            // Set before the refusal because nothing after recusa is reached; the lines below rely
            // on Paciente having a row.
            TratamentoHabilitado = false;
            recusa(Prompter::Kind::Warning, QStringLiteral("Prontuário não Encontrado"));
        }
        const QString tipo = Paciente.fieldByName("CODIGOPLA").asString().trimmed();
        const Field &saida = Paciente.fieldByName("DATASAIDA");
        // A filled DATASAIDA is what marks the patient as discharged. Discharge is tested twice:
        // here against the parameter for the kind of attendance, and further down against the
        // number of days allowed.
        const bool alta = !saida.isNull();
        if (alta) {
            // "1" and "2" have their own parameter, and any other code, blank included, falls to
            // the inpatient one. Only "N" refuses, so a missing parameter passes here and leaves
            // the decision to the limit in days.
            if (tipo == QLatin1String("1")) {
                if (parametro(m_ctx, "SaidaAltaEletivo") == QLatin1String("N"))
                    recusa(Prompter::Kind::Warning,
                            QStringLiteral("Paciente da Eletivo se Encontra de Alta!. Proibida saida"));
            } else if (tipo == QLatin1String("2")) {
                if (parametro(m_ctx, "SaidaAltaEmergencia") == QLatin1String("N"))
                    recusa(Prompter::Kind::Warning,
                            QStringLiteral("Paciente da emergência se Encontra de Alta!. Proibida saida"));
            } else if (parametro(m_ctx, "SaidaAltaInternamento") == QLatin1String("N")) {
                recusa(Prompter::Kind::Warning,
                        QStringLiteral("Paciente do Internamento se Encontra de Alta!. Proibida saida"));
            }
        }
        const int kind = tipo.toInt();
        const Field &admissao = Paciente.fieldByName("A_DATAFAT");
        // Applies to kinds 1 and 2, and to a blank or non-numeric code, which toInt turns into 0.
        // An admission exactly 90 days ago still passes; 91 days ago is refused. Without an
        // admission date there is no limit.
        if (kind < 3 && !admissao.isNull() && admissao.asDate() < QDate::currentDate().addDays(-90))
            recusa(Prompter::Kind::Warning,
                    QStringLiteral("Data de Atendimento do paciente de Eletivo/Emergência muito antiga\r"
                                   "para a dispensação do estoque. impossível Continuar"));
        // A header being edited may already have items, entered when it had no patient. Those
        // marked PODEPACIENTE = 'N' would end up dispensed to one if the attendance were accepted
        // now.
        if (Saida1.state() == Dataset::State::Edit) {
            Query q(Saida1.transaction());
            q.setSql(QStringLiteral("SELECT P.NUMERO, P.A_NOME FROM SAIDA2 S INNER JOIN PRODUTOS P ON (P.NUMERO = S.CODIGOMM) "
                                    "WHERE S.CODSAIDA = :CODSAIDA AND P.PODEPACIENTE = 'N' ORDER BY S.SEQUENCIA"));
            q.setParam(QStringLiteral("CODSAIDA"), Saida1.fieldByName("CODSAIDA").value());
            bool algum = false;
            // Names each blocked product before the single refusal after the loop, so the user
            // learns of all of them in one attempt.
            for (q.open(); !q.eof(); q.next()) {
                algum = true;
                avisa(Prompter::Kind::Warning, q.value(0).toString() + QStringLiteral(" - ")
                                                   + q.value(1).toString().trimmed() + u'\r'
                                                   + QStringLiteral(" não pode ser dispensado para pacientes"));
            }
            if (algum)
                recusa(Prompter::Kind::Error, QStringLiteral("Não é possivel selecionar o Paciente.\rExistem itens na "
                                                              "saida que não podem\rser dispensados para pacientes."));
        }
        if (alta) {
            // An empty setting refuses every discharged patient, and text that is no whole number
            // is refused too. Otherwise it is the number of days after discharge still accepted:
            // with 3, on the 20th, a discharge on the 17th passes and one on the 16th does not.
            const QString dias = iniMain(false, "aceitasaidadias");
            if (dias.isEmpty())
                recusa(Prompter::Kind::Warning, QStringLiteral("Paciente se Encontra de Alta!"));
            bool ok = false;
            const int n = dias.toInt(&ok);
            if (!ok)
                recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(dias));
            if (saida.asDate() < QDate::currentDate().addDays(-n))
                recusa(Prompter::Kind::Warning,
                        QStringLiteral("Paciente se Encontra de Alta a mais de ") + dias + QStringLiteral(" dias"));
        }
        // A null or zero FATURA counts as not yet sent.
        if (inteiro(Paciente.fieldByName("FATURA").value()) > 0)
            recusa(Prompter::Kind::Warning, QStringLiteral("Conta Já Enviada"));

        TratamentoHabilitado = true;
        AbreTratamentos(atendimento);
        // Either setting is enough to turn the filling on, but it needs exactly one open
        // treatment; with two or more the choice stays with the user.
        if ((parametro(m_ctx, "lancatratamento") == QLatin1String("S")
             || iniMain(false, "lancatratamento") == QLatin1String("1"))
            && Tratamentos.recordCount() == 1) {
            Tratamentos.first();
            // Set after this validation accepts the attendance: the field's own value is not
            // stored yet.
            const QVariant unico = Tratamentos.fieldByName("TRATAMENTO").value();
            // The treatment is copied into the call because Tratamentos may have moved or been
            // reopened by the time it runs. Storing it triggers validaTratamento, which looks the
            // pair up by the header's CODIGOINT, so the attendance must already be stored.
            QMetaObject::invokeMethod(
                this,
                [this, unico, atendimento] {
                    // By now the header may have been closed or given another attendance, and the
                    // treatment would then belong to the wrong one.
                    if (Saida1.isEditing() && inteiro(Saida1.fieldByName("CODIGOINT").value()) == atendimento)
                        Saida1.fieldByName("TRATAMENTO").setValue(unico);
                },
                Qt::QueuedConnection);
        }
        if (parametro(m_ctx, "ChecaTravaTudoCPS") == QLatin1String("S")
            && Paciente.fieldByName("TRAVATUDO").asString().trimmed() == QLatin1String("S")) {
            avisa(Prompter::Kind::Warning,
                  QStringLiteral("Atenção CPS está Travada.\rFavor entrar em contato com o Faturamento."));
            if (parametro(m_ctx, "BloquearSaidaContaTravada") == QLatin1String("S")) {
                // The cancel drops the attendance with the rest of the header.
                QMetaObject::invokeMethod(this, [this] { cancelaCabecalho(); }, Qt::QueuedConnection);
            } else {
                return;
            }
        }
        // For kinds 1 and 2 the business unit comes from the patient's specialty, each kind with
        // its own column. Inpatients get theirs in validaTratamento, as it depends on the
        // treatment chosen.
        if (Config.UNEspecialidadeTratamento == QLatin1String("S") && (kind == 1 || kind == 2)) {
            Query q(transFatura());
            q.setSql(kind == 2 ? QStringLiteral("SELECT unidadenegocioemg FROM especialidade WHERE codesp = :ESP "
                                                "AND unidadenegocioemg IS NOT NULL")
                               : QStringLiteral("SELECT unidadenegocio FROM especialidade WHERE codesp = :ESP "
                                                "AND unidadenegocio IS NOT NULL"));
            q.setParam(QStringLiteral("ESP"), Paciente.fieldByName("ESPECIALIDADE").asString().trimmed());
            const QVariant un = q.singleValue();
            // "0" stands for no unit: verificaGravacao writes only a unit above 0 and refuses "0"
            // where one is required.
            UnidadeNegocio = un.isNull() ? QStringLiteral("0") : un.toString();
        }
    }
    // Reset first so that an attendance of 0 doesn't keep the previous patient's entry. For
    // attendance 1234 the search is for EMPENHO "CPS1234"; with no such entry MAX is null and the
    // result stays 0.
    EntradaPacientePendente = 0;
    if (atendimento > 0) {
        Query q(Saida1.transaction());
        q.setSql(QStringLiteral("SELECT MAX(NUMERO) FROM ENTRA1 WHERE EMPENHO = :EMPENHO"));
        q.setParam(QStringLiteral("EMPENHO"), QStringLiteral("CPS") + QString::number(atendimento));
        EntradaPacientePendente = q.singleValue().toLongLong();
    }
}

// Runs on leaving the field, after validaAtendimento has loaded Paciente, and does nothing without
// a patient. The notice for kind 1 appears even when the header is only being viewed; the cost
// centre is touched only while editing.
void TCad_Saida::SaiAtendimento()
{
    if (!Paciente.active() || Paciente.isEmpty())
        return;
    const qint64 atendimento = inteiro(Saida1.fieldByName("CODIGOINT").value());
    const int kind = Paciente.fieldByName("CODIGOPLA").asString().trimmed().toInt();
    if (kind == 1)
        avisa(Prompter::Kind::Information, QStringLiteral("CPS nº ") + QString::number(atendimento)
                                               + QStringLiteral(" tipo de Atendimento: Ambulatório"));
    if (!Saida1.isEditing())
        return;
    if (Config.CCustoPelaAla == QLatin1String("S") && kind == 3)
        custoPelaAla(atendimento);
    // The assignment goes through validaCCusto, so a configured cost centre that does not exist or
    // is inactive is refused like a typed one.
    if (!Config.CCustoEmergenciaSaida.isEmpty() && kind == 2)
        Saida1.fieldByName("CCUSTO").setValue(Config.CCustoEmergenciaSaida);
}

// Takes the cost centre from the patient's bed. The inter4 row whose foipara is null is read as
// the current stay; rows that have it filled are ignored.
void TCad_Saida::custoPelaAla(qint64 atendimento)
{
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT leitos.ccusto FROM inter4 INNER JOIN leitos ON (leitos.leito = inter4.leito) "
                            "WHERE inter4.codigoint = :ATENDIMENTO AND inter4.foipara IS NULL"));
    q.setParam(QStringLiteral("ATENDIMENTO"), atendimento);
    const QVariant cc = q.singleValue();
    if (cc.isNull())
        UnidadeNegocio = QStringLiteral("0");
    else
        Saida1.fieldByName("CCUSTO").setValue(cc);
}

// Stops when the map supplied no attendance. The ward's cost centre is then applied only to an
// inpatient, kind "3", and needs Paciente open with a row, which is tested because this method
// does not load it.
void TCad_Saida::BuscaPeloMapa()
{
    if (!PoeAtendimentoDoMapa(MapaOcupacao, Saida1))
        return;
    const qint64 atendimento = InteiroDoCampo(Saida1.fieldByName("CODIGOINT"));
    if (parametro(m_ctx, "CCustoPelaAla") == QLatin1String("S") && Paciente.active() && !Paciente.isEmpty()
        && Paciente.fieldByName("CODIGOPLA").asString().trimmed() == QLatin1String("3"))
        custoPelaAla(atendimento);
}

// An empty cost centre is accepted. Otherwise it must exist and not be marked "N" in ATIVO; a null
// ATIVO counts as active. The new value is passed on as f.value(), since the header still holds
// the old one during validation.
void TCad_Saida::validaCCusto(Field &f)
{
    const QString cc = f.asString().trimmed();
    if (cc.isEmpty())
        return;
    Query q(Saida1.transaction());
    q.setSql(QStringLiteral("SELECT A_NOME, ATIVO FROM CCUSTO WHERE CCUSTO = :CCUSTO"));
    q.setParam(QStringLiteral("CCUSTO"), inteiro(cc));
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Error, QStringLiteral("Centro de Custo Inexistente"));
    if (q.value(1).toString().trimmed() == QLatin1String("N"))
        recusa(Prompter::Kind::Warning, QStringLiteral("Centro de custo desativado"));
    // A transfer's destination is checked whichever of type and cost centre comes last.
    verificaTransferencia(Saida1.fieldByName("TIPOSAIDA").value(), f.value());
}

// Type "4" is the transfer; other types, or a cost centre not above 0, pass unchecked. Both values
// are parameters because during validation one of them is not in the header yet: validaCCusto
// passes the new cost centre, validaTipo the new type, and verificaGravacao the two stored ones.
void TCad_Saida::verificaTransferencia(const QVariant &tipo, const QVariant &ccusto)
{
    if (tipo.toString().trimmed() != QLatin1String("4") || inteiro(ccusto) <= 0)
        return;
    Query q(Saida1.transaction());
    // A cost centre may belong to several stocks; the lowest code alone is taken as the
    // destination and compared with this screen's stock.
    q.setSql(QStringLiteral("SELECT FIRST 1 estoque.estoque, estoque.a_nome FROM estoque WHERE estoque.ccusto = :CCUSTO "
                            "ORDER BY estoque.estoque"));
    q.setParam(QStringLiteral("CCUSTO"), inteiro(ccusto));
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Error, QStringLiteral("Centro de Custo não faz parte de nenhum estoque."));
    const QString destino = q.value(0).toString().trimmed();
    if (destino == Estoque.trimmed()) {
        avisa(Prompter::Kind::Error, QStringLiteral("Transferência não pode ser feita para o estoque de origem, "
                                                    "selecione outro centro de custo."));
        // Cleared after the refusal has restored the field's previous value.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (Saida1.isEditing()) {
                    // Clears without running the cost centre's rule. The earlier flag is put back,
                    // not simply lowered, so that a filling already under way stays unchecked.
                    const bool antes = m_preenchendo;
                    m_preenchendo = true;
                    Saida1.fieldByName("CCUSTO").clear();
                    m_preenchendo = antes;
                }
            },
            Qt::QueuedConnection);
        // The user has already been told by avisa, so the throw only has to stop the assignment or
        // the save.
        throw SilentAbort();
    }
    if (destino.isEmpty())
        recusa(Prompter::Kind::Error, QStringLiteral("Selecione um centro de custo válido."));
}

// Shared by the leave events of the cost centre and the treatment. It acts only with
// CCUSTOPORESTOQUE at "S" and a treatment chosen; a treatment without a cost centre leaves the
// header's as it is.
void TCad_Saida::custoPeloTratamento()
{
    if (!Saida1.isEditing() || Config.CCUSTOPORESTOQUE != QLatin1String("S"))
        return;
    const qint64 tratamento = inteiro(Saida1.fieldByName("TRATAMENTO").value());
    if (tratamento <= 0)
        return;
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT CCUSTO FROM TRATAMENTO WHERE TRATAMENTO = :T"));
    q.setParam(QStringLiteral("T"), tratamento);
    const QVariant cc = q.singleValue();
    if (!cc.isNull() && !cc.toString().trimmed().isEmpty())
        Saida1.fieldByName("CCUSTO").setValue(cc);
}

// Reapplies the treatment's cost centre, so with that option on, a different one typed by hand is
// replaced on leaving the field.
void TCad_Saida::SaiCCusto()
{
    custoPeloTratamento();
}

// The unit is held in UnidadeNegocio, outside the dataset, so there is no field validation to
// refuse it. A bad code is cleared here instead: "abc" fails the conversion, and a number must
// exist in UNIDADENEGOCIO. Blank is accepted as no unit.
void TCad_Saida::SaiUnidadeNegocio(const QString &codigo)
{
    UnidadeNegocio = codigo.trimmed();
    if (UnidadeNegocio.isEmpty())
        return;
    bool numero = false;
    const qint64 un = UnidadeNegocio.toLongLong(&numero);
    if (!numero) {
        // The message quotes the typed text, so it has to come before the clear.
        avisa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(UnidadeNegocio));
        UnidadeNegocio.clear();
        return;
    }
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM UNIDADENEGOCIO WHERE CODIGO = :C"));
    q.setParam(QStringLiteral("C"), un);
    if (q.singleValue().toInt() == 0) {
        UnidadeNegocio.clear();
        avisa(Prompter::Kind::Warning, QStringLiteral("Unidade de Negócio não existe"));
    }
}

void TCad_Saida::SaiTratamento()
{
    custoPeloTratamento();
}

void TCad_Saida::SaiTratamentoCodigo()
{
    if (!Saida1.isEditing())
        return;
    const qint64 tratamento = inteiro(Saida1.fieldByName("TRATAMENTO").value());
    if (tratamento <= 0)
        return;
    // Looks in the list of open treatments loaded with the attendance. This catches one that has
    // an end date, which validaTratamento does not test. The whole header is cancelled, not just
    // the field, and the message is built first because it needs CODSAIDA.
    if (!Tratamentos.active() || !Tratamentos.locate(QStringLiteral("TRATAMENTO"), tratamento)) {
        avisa(Prompter::Kind::Warning, QStringLiteral("Tratamento já está finalizado\rImpossível lançar para esse "
                                                      "tratamento.\rSaída nº")
                                           + Saida1.fieldByName("CODSAIDA").asString()
                                           + QStringLiteral(" será cancelada."));
        cancelaCabecalho();
        return;
    }
    custoPeloTratamento();
}

// Blank and "0" mean no treatment and pass. Otherwise the treatment must belong to the header's
// attendance, be unused and not be audited up to the exit's date; an inpatient's business unit may
// then follow from it.
void TCad_Saida::validaTratamento(Field &f)
{
    const QString t = f.asString().trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return;
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT FATURANO, TRAVADIA FROM INTER2 WHERE CODIGOINT = :ATENDIMENTO AND TRATAMENTO = :T"));
    q.setParam(QStringLiteral("ATENDIMENTO"), inteiro(Saida1.fieldByName("CODIGOINT").value()));
    q.setParam(QStringLiteral("T"), inteiro(t));
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Error, QStringLiteral("Tratamento não Cadastrado"));
    const QVariant faturano = q.value(0);
    // Only 0 is free. Null is tested on its own because inteiro would turn it into 0 and let the
    // treatment through.
    if (faturano.isNull() || inteiro(faturano) != 0)
        recusa(Prompter::Kind::Error,
                QStringLiteral("Atenção não é possivel utilizar esse tratamento\rtratamento já utilizado"));
    const QDate auditado = diaAuditado(q.value(1));
    const QDate data = Saida1.fieldByName("DATA").asDate();
    // The audited day itself is closed: audited on 10/03, an exit dated 10/03 is refused and one
    // dated 11/03 passes. If either date is missing there is nothing to compare.
    if (auditado.isValid() && data.isValid() && auditado >= data)
        recusa(Prompter::Kind::Error, QStringLiteral("Atenção não é possivel utilizar esse tratamento\rcom a data "
                                                      "especificada da saida. Tratamento Auditado para essa data"));
    // For inpatients the treatment's own unit comes first and the specialty's is the fallback. If
    // neither has one, UnidadeNegocio keeps its present value.
    if (Config.UNEspecialidadeTratamento == QLatin1String("S") && Paciente.active() && !Paciente.isEmpty()
        && Paciente.fieldByName("CODIGOPLA").asString().trimmed() == QLatin1String("3")) {
        Query u(transFatura());
        u.setSql(QStringLiteral("SELECT unidadenegocio FROM tratamento WHERE tratamento = :T AND unidadenegocio IS NOT NULL"));
        u.setParam(QStringLiteral("T"), inteiro(t));
        QVariant un = u.singleValue();
        if (un.isNull()) {
            Query e(transFatura());
            e.setSql(QStringLiteral("SELECT unidadenegocioint FROM especialidade WHERE codesp = :ESP "
                                    "AND unidadenegocioint IS NOT NULL"));
            e.setParam(QStringLiteral("ESP"), Paciente.fieldByName("ESPECIALIDADE").asString().trimmed());
            un = e.singleValue();
        }
        if (!un.isNull())
            UnidadeNegocio = un.toString();
    }
}

// Checks an edited header's stock balance first, then the minimum date, then the distance from
// today. An empty or invalid date passes.
void TCad_Saida::validaData(Field &f)
{
    const QDate data = f.asDate();
    if (!data.isValid())
        return;
    const QDate hoje = QDate::currentDate();
    if (Saida1.state() == Dataset::State::Edit && !DataGravada.isEmpty()) {
        const QDate antiga = QDate::fromString(DataGravada, QStringLiteral("dd/MM/yyyy"));
        Dataset &estoque = m_dados.Estoque();
        // The balance is protected only if this stock is found and has SALDONEGATIVO at "N". The
        // locate moves the current row of the dataset held by m_dados.
        const bool recusaNegativo = estoque.active() && estoque.locate(QStringLiteral("ESTOQUE"), Estoque)
                                    && estoque.fieldByName("SALDONEGATIVO").asString().trimmed() == QLatin1String("N");
        // Only a move to an earlier day is checked, since the products then leave the stock
        // sooner: an exit saved for 20/03 and moved to 15/03 lowers the balance of the days
        // between. One failing product is enough to refuse the new date.
        if (recusaNegativo && data < antiga) {
            Query q(Saida1.transaction());
            q.setSql(QStringLiteral("SELECT CODIGOMM FROM SAIDA2 WHERE CODSAIDA = :CODSAIDA ORDER BY SEQUENCIA"));
            q.setParam(QStringLiteral("CODSAIDA"), Saida1.fieldByName("CODSAIDA").value());
            bool falhou = false;
            for (q.open(); !q.eof(); q.next())
                if (!m_dados.CalcSaldoIntegro(q.value(0).toInt(), DataGravada, data, QStringLiteral("2")))
                    falhou = true;
            if (falhou)
                recusa(Prompter::Kind::Warning,
                        QStringLiteral("A mudança para a data solicitada não pode ser\rrealizada por implicar em saldo "
                                       "negativo do produto\rnesta data"));
        }
    }
    // The minimum date itself is accepted, and no valid minimum means no limit.
    if (const QDate minima = DataMinimaSaida(); minima.isValid() && data < minima)
        recusa(Prompter::Kind::Warning, QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara Saidas é de ")
                                             + minima.toString(QStringLiteral("dd/MM/yyyy")) + u'\r'
                                             + QStringLiteral("impossível lançar com data inferior"));
    // Only a warning. On the 20th, the 18th passes silently and the 17th brings the message, but
    // the date is kept.
    if (data < hoje.addDays(-2))
        avisa(Prompter::Kind::Warning, QStringLiteral("Atenção observe da Data digitada.\rData c/ diferença significante "
                                                      "em\rrelação a data atual"));
    if (data > hoje)
        recusa(Prompter::Kind::Error, QStringLiteral("Atenção Data digitada > que hoje\rimpossível continuar"));
}

// Accepts one character after trimming, within the digits or the capital letters tested below;
// lower case is refused. Blank passes.
void TCad_Saida::validaTipo(Field &f)
{
    const QString tipo = f.asString().trimmed();
    if (tipo.isEmpty())
        return;
    const QChar c = tipo.at(0);
    const bool aceito = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'E') || c == u'P' || (c >= u'Q' && c <= u'U');
    if (!aceito || tipo.size() > 1)
        recusa(Prompter::Kind::Error, QStringLiteral("Tipo não Permitido para esse campo\rSomente possivel preencher "
                                                      "(0-9) ou (A-B-C-D-E-Q-R-S-T-U)"));
    verificaTransferencia(f.value(), Saida1.fieldByName("CCUSTO").value());
}

// Gives an empty name when there is no header, no cost centre or no matching row, so the caller
// needs no test of its own. Each call with a cost centre queries the database.
QString TCad_Saida::NomeCCusto()
{
    if (!Saida1.active() || Saida1.isEmpty())
        return {};
    const qint64 cc = inteiro(Saida1.fieldByName("CCUSTO").value());
    if (cc <= 0)
        return {};
    Query q(Saida1.transaction());
    q.setSql(QStringLiteral("SELECT A_NOME FROM CCUSTO WHERE CCUSTO = :CCUSTO"));
    q.setParam(QStringLiteral("CCUSTO"), cc);
    return q.singleValue().toString().trimmed();
}

bool TCad_Saida::PainelParceiro() const
{
    return TipoComParceiro(Saida1.active() ? Saida1.fieldByName("TIPOSAIDA").asString().trimmed()
                                           : QString());
}

// The last check before the header is written. It repeats rules the fields already have because
// defaults are filled in with those rules switched off, and because some depend on several fields
// at once. A refusal here stops the post.
void TCad_Saida::verificaGravacao(Dataset &d)
{
    // The unit is kept outside the dataset until now. An empty or zero one is not copied, so a
    // unit already in the record stays.
    if (ListaUnidadeVisivel && inteiro(UnidadeNegocio) > 0)
        d.fieldByName("UNDNEGOCIO").setValue(inteiro(UnidadeNegocio));

    const QString atendimento = d.fieldByName("CODIGOINT").asString().trimmed();
    const bool comAtendimento = !atendimento.isEmpty() && atendimento != QLatin1String("0");
    if (parametro(m_ctx, "SaidaComTratamento") == QLatin1String("S")
        || iniMain(false, "saidacomtratamento") == QLatin1String("1")) {
        // The patient on hand may be none or another attendance's, for instance when a saved
        // header is edited without touching the attendance. It is reloaded so that the inpatient
        // test below looks at the right person.
        if (comAtendimento && (!Paciente.active() || Paciente.isEmpty()
                               || inteiro(Paciente.fieldByName("CODIGOCPS").value()) != inteiro(atendimento)))
            AbrePaciente(inteiro(atendimento));
        if (comAtendimento && !Paciente.isEmpty()
            && Paciente.fieldByName("CODIGOPLA").asString().trimmed() == QLatin1String("3")
            && inteiro(d.fieldByName("TRATAMENTO").value()) == 0)
            recusa(Prompter::Kind::Warning,
                    QStringLiteral("É obrigatório a escolha de um tratamento para paciente internado.\rde acordo com o "
                                   "parametro da empresa [SaidaComTratamento] ou com o config.ini\rparametro [main] "
                                   "chave[saidacomtratamento]=1"));
    }
    // Where the unit is required for an attendance, being filled in is not enough: it must be
    // above 0 and exist in UNIDADENEGOCIO.
    if (RotuloUnidadeVisivel && comAtendimento) {
        bool existe = false;
        const qint64 un = inteiro(UnidadeNegocio);
        if (un > 0) {
            Query q(transFatura());
            q.setSql(QStringLiteral("SELECT COUNT(*) FROM UNIDADENEGOCIO WHERE CODIGO = :C"));
            q.setParam(QStringLiteral("C"), un);
            existe = q.singleValue().toInt() > 0;
        }
        if (!existe)
            recusa(Prompter::Kind::Warning,
                    QStringLiteral("É obrigatório a escolha da Unidade de Negócio.\rde acordo com o user.ini "
                                   "chave[main] parametro[mostraselecaounidnegocio]=1\rou o parametro geral "
                                   "SaidaComUnidadeNegocio=S"));
    }
    // Any one of the three settings turns the rule on. It then concerns type "1" alone, which
    // needs a PEDIDO above 0; a null one counts as 0.
    if (iniMain(true, "saidacompedido") == QLatin1String("S")
        || SaidaComPedidoAutorizado == QLatin1String("S")
        || parametro(m_ctx, "SaidaComPedidoAutorizado") == QLatin1String("S")) {
        if (d.fieldByName("TIPOSAIDA").asString().trimmed() == QLatin1String("1")
            && inteiro(d.fieldByName("PEDIDO").value()) <= 0)
            recusa(Prompter::Kind::Warning,
                    QStringLiteral("Impossível dá Saída sem Pedido, Será Necessário Cancelar a Operação"));
    }
    // Today is accepted. A default date never went through validaData, so the future is ruled out
    // again here.
    const QDate data = d.fieldByName("DATA").asDate();
    if (data.isValid() && data > QDate::currentDate())
        recusa(Prompter::Kind::Warning, QStringLiteral("Impossível dá Saída com data maior que o dia atual"));
    // A transfer to its own stock may have been typed type first and cost centre after.
    verificaTransferencia(d.fieldByName("TIPOSAIDA").value(), d.fieldByName("CCUSTO").value());
}
