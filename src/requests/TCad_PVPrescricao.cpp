// The request screen's prescriptions tab: the list of prescription parts, its printing, and a
// listed part turned into a ward request (kit or item lines by the request's dose table, the
// multidose history, the intravenous solutions and the capillary-glucose supplies).

#include "requests/TCad_PV.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesPrescricao.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/FuncoesDocumento.h"
#include "documento/TMostraPrescricao.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QRegularExpression>
#include <QTimer>

// Prepares the tab's state without touching the database: the list's columns and labels, a
// one-minute timer that this method does not start, a sheet printer with no parent window, and the
// glucose settings. The window replaces ImprimeFicha with a printer that has it as parent.
void TCad_PV::instalaPrescricao()
{
    NotaMed.setObjectName(QStringLiteral("NotaMed"));
    NotaMed.setReadOnly(true);
    const std::pair<const char *, const char *> titulos[] = {
        {"CODIGOCPS", "Atendimento"}, {"IMPRESSO", "Print"}, {"NOMEPACIENTE", "Paciente"}, {"A_NOME", "Médico"}};
    for (const auto &[campo, titulo] : titulos)
        NotaMed.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    TimerPrescricao = new QTimer(this);
    TimerPrescricao->setObjectName(QStringLiteral("TimerPrescricao"));
    TimerPrescricao->setInterval(60 * 1000);
    connect(TimerPrescricao, &QTimer::timeout, this, [this] {
        // Qt does not support an exception leaving a slot, so a failed refresh ends here in the
        // error handler.
        try {
            TimerPrescricaoTimer();
        } catch (...) {
            ControleDeErroException(std::current_exception());
        }
    });
    ImprimeFicha = [](const RelatoriosPrescricao::PedidoPrescricao &p) { return RelatoriosPrescricao::Imprime(p, nullptr); };
    // Without a configuration object both glucose settings are left as they are, and
    // glicemiaCapilar() returns at once while either is empty.
    if (const IniFile *ini = m_ctx.IniConfig()) {
        // Only the digits are kept, so that "12.345/0001" and "123450001" compare equal;
        // glicemiaCapilar() strips the company's own number in the same way.
        GlicemiaCnpj = ini->readString(QStringLiteral("glicemia"), QStringLiteral("cnpj")).remove(QRegularExpression(QStringLiteral("\\D")));
        // A piece that is not a whole number is dropped without a message: "10, 20,x" gives the
        // products 10 and 20.
        for (const QString &p : ini->readString(QStringLiteral("glicemia"), QStringLiteral("produtos")).split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 n = p.trimmed().toLongLong(&ok);
            if (ok)
                GlicemiaProdutos.push_back(n);
        }
    }
}

// Runs the list again from FiltroPrescricao and returns its number of rows. Closing first means
// that a failed query leaves the list closed, not showing the rows of an earlier filter.
int TCad_PV::w_ProcessaClick()
{
    NotaMed.close();
    const FiltroPrescricoes &f = FiltroPrescricao;
    // A line written without the if-needed flag is an ordinary line, and is listed.
    QStringList c{QStringLiteral("WHERE N.DATAHORA >= :w_Data1 AND N.DATAHORA < :w_Data2 AND N2.PARCELA IS NOT NULL "
                                 "AND COALESCE(N2.SENECESSARIO, 'N') <> 'S'")};
    QVariantMap params;
    // The range is half open so that the whole last day counts: from the 1st to the 3rd means from
    // the 1st at 00:00 up to, but not including, the 4th at 00:00.
    params.insert(QStringLiteral("w_Data1"), f.de.startOfDay());
    params.insert(QStringLiteral("w_Data2"), f.ate.addDays(1).startOfDay());
    if (f.naoDispensadas)
        c << QStringLiteral("AND N2.NUMEROREF IS NULL");
    // The plan code splits the two types at 3: codes 1 and 2 are listed as emergency, so
    // outpatient attendances come with it, and code 3 and above as internment.
    if (f.tipo == FiltroPrescricoes::Tipo::Emergencia)
        c << QStringLiteral("AND C.CODIGOPLA < 3");
    else if (f.tipo == FiltroPrescricoes::Tipo::Internamento)
        c << QStringLiteral("AND C.CODIGOPLA >= 3");
    // The ward compared is that of the attendance's latest INTER4 row by date and time. Each
    // chosen ward gets its own parameter, and the closing 0 keeps the IN list valid when none is
    // ticked: two wards give (:ALA0, :ALA1, 0), no ward gives (0).
    if (!f.todasAlas) {
        QStringList alas;
        for (size_t i = 0; i < f.alas.size(); ++i) {
            alas << QStringLiteral(":ALA%1").arg(i);
            params.insert(QStringLiteral("ALA%1").arg(i), f.alas[i]);
        }
        alas << QStringLiteral("0");
        c << QStringLiteral("AND (SELECT FIRST 1 A_ALA FROM INTER4 WHERE CODIGOINT = N.CODIGOCPS ORDER BY DATA DESC, HORA DESC) IN (")
                 + alas.join(QStringLiteral(", ")) + u')';
    }
    NotaMed.setTransaction(transFatura());
    // Grouping folds the prescribed lines of a part into one row for each NUMEROREF. A part with
    // some lines marked 50 and others unmarked is therefore listed twice. The outer joins keep a
    // prescription whose doctor or patient row is not found.
    NotaMed.setSelectSql(QStringLiteral(
        "SELECT N.A_NOTAMED, N.CODIGOCPS, N.DATAHORA, N.IMPRESSO, M.A_NOME, P.A_NOME AS NOMEPACIENTE,\n"
        "CASE C.CODIGOPLA WHEN 1 THEN 'Ambulatório' WHEN 2 THEN 'Emergência' WHEN 3 THEN 'Internamento' ELSE 'AIH' END AS TIPO,\n"
        "N2.PARCELA, N2.NUMEROREF\n"
        "FROM NOTAMED2 N2 INNER JOIN NOTAMED N ON N.A_NOTAMED = N2.A_NOTAMED\n"
        "INNER JOIN CPS1 C ON C.CODIGOCPS = N.CODIGOCPS\n"
        "LEFT JOIN MEDICOS M ON M.A_MEDICOS = N.A_MEDICOS\n"
        "LEFT JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC\n"
        "%1\n"
        "GROUP BY N.A_NOTAMED, N.CODIGOCPS, N.DATAHORA, N.IMPRESSO, M.A_NOME, P.A_NOME, C.CODIGOPLA, N2.PARCELA, N2.NUMEROREF\n"
        "ORDER BY N.A_NOTAMED DESC, N2.PARCELA")
                             .arg(c.join(QStringLiteral("\n"))));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        NotaMed.setParam(it.key(), it.value());
    NotaMed.open();
    return NotaMed.recordCount();
}

// Repeats the query with the filter last stored; a choice on the screen that has not been
// processed yet is not read here.
void TCad_PV::TimerPrescricaoTimer()
{
    w_ProcessaClick();
}

// Hands the current row's prescription to the installed printer. Only the prescription number goes
// along, not the part, and a closed or empty list does nothing.
void TCad_PV::w_ImprimeClick(bool direto)
{
    if (!NotaMed.active() || NotaMed.isEmpty())
        return;
    RelatoriosPrescricao::PedidoPrescricao p;
    p.prescricao = QString::number(NotaMed.fieldByName("A_NOTAMED").asLargeInt());
    p.imprime = direto;
    p.ficha = RelatoriosPrescricao::Ficha::Prescricao;
    if (ImprimeFicha)
        ImprimeFicha(p);
}

// Turns the listed part into a request and returns its number, or 0 when none was made. The checks
// and the dialog come first, then the header and its lines as one unit, and last the solutions and
// glucose supplies. A failure inside the unit is thrown on to the caller.
qint64 TCad_PV::DbAltGrid2DblClick()
{
    if (!NotaMed.active() || NotaMed.isEmpty())
        return 0;
    Prompter &p = Prompter::current();
    if (!NotaMed.fieldByName("NUMEROREF").isNull()) {
        p.information(QStringLiteral("Já dispensado"));
        return 0;
    }
    if (NotaMed.fieldByName("IMPRESSO").asString().trimmed() != u"S") {
        p.information(QStringLiteral("Prescrição não está finalizada"));
        return 0;
    }
    const qint64 prescricao = NotaMed.fieldByName("A_NOTAMED").asLargeInt();
    const int parte = NotaMed.fieldByName("PARCELA").asInteger();
    const qint64 atendimento = NotaMed.fieldByName("CODIGOCPS").asLargeInt();
    const DadosAtendimento at = LeAtendimento(atendimento);
    // A discharge dated today still lets a request through; any other discharge date refuses it
    // and brings the screen back to the last request.
    if (at.alta.isValid() && at.alta.date() != QDate::currentDate()) {
        p.warning(QStringLiteral("Paciente se Encontra de Alta!"));
        Cancelar();
        VaiParaUltimo();
        return 0;
    }
    // The shown prescription also supplies the cost centre and the line datasets used below. PV1
    // is first touched after Mostra(), so giving up there leaves the request on screen as it was.
    TMostraPrescricao &v = TMostraPrescricao::Instancia(m_ctx, transFatura(), transZelva(), this);
    v.Prepara(prescricao, parte);
    if (!v.Mostra())
        return 0;

    // An edit under way is dropped, while an insert under way is kept and reused: what was already
    // typed in it stays, apart from the three fields set below.
    if (PV1.state() == Dataset::State::Edit)
        PV1.cancel();
    if (PV1.state() != Dataset::State::Insert)
        Incluir();
    PV1.fieldByName("PRESCRICAO").setValue(prescricao);
    PV1.fieldByName("CODIGOINT").setValue(atendimento);
    PV1.fieldByName("CCUSTO").setValue(v.CCusto);
    // The request, its lines and the prescription lines' marks are one unit: a refusal anywhere
    // leaves neither a request nor a mark. The marks are committed first, then the request.
    qint64 pedido = 0;
    bool dispensou = false;
    try {
        UnidadeDeTrabalho unidade({&transFatura(), &transPedido()});
        Gravar();
        // The request is the one its insert returned.
        pedido = PedidoMostrado();
        dispensou = itensDaPrescricao(v, pedido, atendimento);
        // Nothing left to dispense: the empty request goes with the unit.
        if (dispensou)
            unidade.confirma();
    } catch (...) {
        // A refused header stays as it was typed; a request rolled back after it is not shown.
        if (pedido != 0)
            Cancelar();
        // pedido is still 0 when Gravar() itself threw, which is how the handler tells a refused
        // header from a failure in the lines.
        throw;
    }
    // Reached when the part had lines to dispense but each had been taken by another exit or
    // request since the list was read.
    if (!dispensou) {
        Cancelar();
        VaiParaUltimo();
        p.information(QStringLiteral("Já dispensado"));
        return 0;
    }
    // The unit is already confirmed here, so the solutions and supplies are not part of it: an
    // error in them does not undo the request or the marks.
    v.FechaItens();
    IncluiSolucoesPedido(true);
    glicemiaCapilar(prescricao);
    MostraPedido(pedido, true);
    return pedido;
}

// Claims the part's lines for this request and writes their kits or items. It answers false only
// when there were lines to dispense and none could be claimed: 3 lines with 1 claimed is true, 3
// with 0 claimed is false, and a part with no such line is true.
bool TCad_PV::itensDaPrescricao(TMostraPrescricao &v, qint64 pedido, qint64 atendimento)
{
    Transaction &estoque = transPedido();
    const auto multidose = [&](qint64 produto) {
        Query q(estoque);
        q.setSql(QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO = :P AND MULTIDOSE = 'S'"));
        q.setParam(QStringLiteral("P"), produto);
        return !q.singleValue().isNull();
    };
    // Only exits before today count, so a multidose product that went out earlier today does not
    // stop another one.
    const auto jaRecebeu = [&](qint64 produto) {
        Query q(estoque);
        q.setSql(QStringLiteral("SELECT FIRST 1 S2.CODIGOMM FROM SAIDA2 S2 INNER JOIN SAIDA1 S ON S.CODSAIDA = S2.CODSAIDA\n"
                                "WHERE S.CODIGOINT = :A AND CAST(S.DATA AS DATE) < :HOJE AND S2.CODIGOMM = :P"));
        q.setParam(QStringLiteral("A"), atendimento);
        q.setParam(QStringLiteral("HOJE"), QDate::currentDate());
        q.setParam(QStringLiteral("P"), produto);
        return !q.singleValue().isNull();
    };
    // A line is claimed before its kits are written: one a dose's exit or request dispensed
    // since the part was listed is not dispensed again. A mark of 0 is only the printed sheet.
    Query reivindicacao(transFatura());
    reivindicacao.setSql(QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = :N WHERE SEQUENCIA = :S\n"
                                        "AND ((NUMEROREF IS NULL) OR (NUMEROREF = 0))"));
    reivindicacao.setParam(QStringLiteral("N"), pedido);
    // The test for a free line is in the UPDATE itself, so testing and marking are one step; no
    // affected row means the line belongs to someone else.
    const auto reivindica = [&](qint64 sequencia) {
        reivindicacao.setParam(QStringLiteral("S"), sequencia);
        reivindicacao.exec();
        return reivindicacao.rowsAffected() > 0;
    };

    Dataset &kits = v.NotaMed2;
    Dataset &itens = v.Pacote2;
    // The keys are copied first and each line is found again by its key, so the loop does not
    // depend on the cursor staying put while claims and request lines are written.
    std::vector<qint64> sequencias;
    for (kits.first(); !kits.eof(); kits.next())
        sequencias.push_back(kits.fieldByName("SEQUENCIA").asLargeInt());
    int aDispensar = 0;
    int reivindicadas = 0;
    for (qint64 s : sequencias) {
        if (!kits.locate(QStringLiteral("SEQUENCIA"), s))
            continue;
        const auto texto = [&](const char *c) { return kits.fieldByName(QLatin1String(c)).asString().trimmed(); };
        // If-needed and suspended lines are neither marked nor counted, so a part made only of
        // these still keeps its request.
        if (texto("SENECESSARIO") == u"S" || texto("SUSPENSO") == u"S")
            continue;
        ++aDispensar;
        if (!reivindica(s))
            continue;
        ++reivindicadas;
        const qint64 kit = kits.fieldByName("A_KITS").asLargeInt();
        // A line whose kit number is 0 has been claimed all the same, but gives no kit or item
        // here.
        if (kit != 0) {
            const int d = DosesPorDiaPedido(texto("POSOLOGIA"));
            const Field &qf = kits.fieldByName("QUANTIDADE");
            const int f = qf.isNull() ? 1 : qf.asInteger();
            struct Item {
                qint64 produto;
                int quantidade;
            };
            std::vector<Item> lista;
            for (itens.first(); !itens.eof(); itens.next())
                lista.push_back(
                    {itens.fieldByName("CODIGOMM").asLargeInt(), itens.fieldByName("QUANTIDADE").asInteger()});
            // Without the 'S' flag the kit goes out as kit lines; with it, the kit is opened and
            // its products go out as single items.
            if (texto("PRESCRICAO") != u"S") {
                qint64 produtoMultidose = 0;
                for (const Item &i : lista)
                    if (multidose(i.produto))
                        produtoMultidose = i.produto;
                if (!(produtoMultidose != 0 && jaRecebeu(produtoMultidose))) {
                    // One line of quantity 1 is written for each kit. With 3 doses a day and
                    // quantity 2 that is 6 lines, but 2 when the kit holds a multidose product,
                    // which serves all the day's doses. If such a product went out before today,
                    // the whole kit is left out.
                    const int n = produtoMultidose != 0 ? f : d * f;
                    for (int k = 0; k < n; ++k) {
                        PV3.append();
                        PV3.fieldByName("KIT").setValue(kit);
                        PV3.fieldByName("QUANTIDADE").setValue(1);
                        PV3.post();
                    }
                }
            } else {
                for (const Item &i : lista) {
                    const bool md = multidose(i.produto);
                    // Here only the multidose product itself is left out; the kit's other products
                    // still go.
                    if (md && jaRecebeu(i.produto))
                        continue;
                    // For an item of quantity 2, with 3 doses a day and line quantity 1,
                    // IncluiItem() is called 6 times for one unit each; a multidose item takes its
                    // own quantity, 2.
                    const int n = md ? i.quantidade : f * d * i.quantidade;
                    for (int k = 0; k < n; ++k)
                        IncluiItem(i.produto, 1);
                }
            }
        }
    }
    return aDispensar == 0 || reivindicadas > 0;
}

// Adds the item behind each solution's parameter to the request. The prescription is read from
// PV1, so the new request must still be the current one. A solution without a parameter is passed
// over.
void TCad_PV::IncluiSolucoesPedido(bool tabelaDoPedido)
{
    const QList<SolucaoPrescrita> linhas =
        SolucoesDaPrescricao(transFatura(), PV1.fieldByName("PRESCRICAO").value(), tabelaDoPedido);
    for (const SolucaoPrescrita &l : linhas) {
        if (l.parametro.isEmpty())
            continue;
        try {
            IncluiItemPorParametro(l.parametro, l.quantidade);
        } catch (const SilentAbort &) {
            // A refused solution must not leave its half-written line open, or the next one would
            // begin on top of it. Other exceptions are not caught here.
            if (PV2.isEditing())
                PV2.cancel();
        }
    }
}

// Adds the configured supplies only if both settings are filled, the company's number matches and
// the prescription has a glucose control.
void TCad_PV::glicemiaCapilar(qint64 prescricao)
{
    if (GlicemiaCnpj.isEmpty() || GlicemiaProdutos.empty())
        return;
    Query e(transFatura());
    e.setSql(QStringLiteral("SELECT FIRST 1 CNPJ FROM EMPRESAS"));
    if (Convert::toString(e.singleValue()).remove(QRegularExpression(QStringLiteral("\\D"))) != GlicemiaCnpj)
        return;
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT FIRST 1 INTERVALO FROM NOTAMED4 WHERE PRESCRICAO = :P\n"
                            "AND ((CONTROLE = 'Glicemia Capilar') OR (UPPER(CONTROLE) = 'HGT'))"));
    q.setParam(QStringLiteral("P"), prescricao);
    q.open();
    if (q.eof())
        return;
    // The control's interval gives the count for a day, and each configured product is added once
    // with that count as its quantity.
    const int c = DosesPorDiaGlicemia(Convert::toString(q.value(0)));
    q.close();
    for (qint64 produto : GlicemiaProdutos)
        IncluiItem(produto, c);
}
