// Converting a listed prescription part into an exit: the checks, the viewer, the header and the
// claim of the part, one or more lines per kit item, the intravenous solutions and the pass
// that aligns the lines with the header.

#include "issuing/ConversaoPrescricaoSaida.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesPrescricao.h"
#include "core/Parametros.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/ObservaConflito.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/Documento.h"
#include "documento/FuncoesDocumento.h"
#include "documento/TMostraPrescricao.h"
#include "documento/UnidadeDeTrabalho.h"
#include "issuing/CodigoBarrasSaida.h"
#include "issuing/ItensSaida.h"
#include "issuing/PedidosSaida.h"
#include "issuing/PrescricoesSaida.h"

#include <QDate>
#include <QScopedValueRollback>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Upper case of the letters a to z only, as the frequency texts are compared.
QString maiusculasAZ(const QString &t)
{
    QString r = t;
    for (QChar &c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return r;
}

// The part's lines of a prescription (every part when none is given), written as a condition.
QString condicaoParte(const std::optional<int> &parte)
{
    return parte ? QStringLiteral("A_NOTAMED = :A_NOTAMED AND (PARCELA = :PARCELA OR (PARCELA IS NULL AND :PARCELA = 1))")
                 : QStringLiteral("A_NOTAMED = :A_NOTAMED");
}

} // namespace

ConversaoPrescricaoSaida::ConversaoPrescricaoSaida(ContextoSistema &ctx, Transaction &fatura, Transaction &zelva,
                                                   const Saida &saida, PrescricoesSaida &lista)
    : m_ctx(ctx), m_fatura(fatura), m_zelva(zelva), m_documento(saida.documento), Saida1(saida.cabecalho),
      Saida2(saida.linhas), m_itens(saida.itens), Paciente(saida.paciente),
      m_dispensaParaPacientes(saida.dispensaParaPacientes), m_mantemHora(saida.mantemHoraAoGravar),
      m_dispensaQuantidadeTotal(saida.dispensaQuantidadeTotal), m_codigoBarras(saida.codigoBarras),
      m_pedidos(saida.pedidos), m_lista(lista)
{
}

bool ConversaoPrescricaoSaida::IniciaNovaSaida()
{
    if (!Saida1.active())
        Saida1.open();
    if (!Saida2.active())
        Saida2.open();
    if (m_lista.MostraPaginaSaida)
        m_lista.MostraPaginaSaida();
    if (Saida1.isEditing())
        Saida1.cancel();
    m_documento.Incluir();
    return Saida1.state() == Dataset::State::Insert;
}

bool ConversaoPrescricaoSaida::RecusaAlta(qint64 atendimento, bool checa)
{
    Paciente.close();
    Paciente.setParam(QStringLiteral("ATENDIMENTO"), atendimento);
    Paciente.open();
    if (!checa || !Paciente.active() || Paciente.isEmpty())
        return false;
    const Field &alta = Paciente.fieldByName("DATASAIDA");
    if (alta.isNull() || alta.asDateTime().date() == QDate::currentDate())
        return false;
    Prompter::current().warning(QStringLiteral("Paciente se Encontra de Alta!"));
    Saida1.cancel();
    m_documento.VaiParaUltimo();
    return true;
}

void ConversaoPrescricaoSaida::GravaMantendoHora()
{
    QScopedValueRollback mantem(m_mantemHora, true);
    m_documento.Gravar();
}

QString ConversaoPrescricaoSaida::parametro(const char *chave) const
{
    QString v;
    LeParametroEmpresa(m_ctx, QLatin1String(chave), v);
    return v.trimmed();
}

QString ConversaoPrescricaoSaida::quemDispensou(qint64 numero, const std::optional<int> &parte)
{
    Query marca(m_fatura);
    marca.setSql(QStringLiteral("SELECT FIRST 1 NUMEROREF FROM NOTAMED2 WHERE ") + condicaoParte(parte)
                 + QStringLiteral(" AND NUMEROREF > 0 ORDER BY SEQUENCIA"));
    marca.setParam(QStringLiteral("A_NOTAMED"), numero);
    if (parte)
        marca.setParam(QStringLiteral("PARCELA"), *parte);
    const qint64 codsaida = Convert::toInt64(marca.singleValue());
    if (codsaida <= 0)
        return {};
    Query saida(m_zelva);
    saida.setSql(QStringLiteral("SELECT CODIGO, IP FROM SAIDA1 WHERE CODSAIDA = :C"));
    saida.setParam(QStringLiteral("C"), codsaida);
    saida.open();
    QString texto = QStringLiteral("\rSaída nº ") + QString::number(codsaida);
    if (!saida.eof()) {
        const qint64 usuario = Convert::toInt64(saida.value(0));
        const QString ip = Convert::toString(saida.value(1)).trimmed();
        saida.close();
        Query nome(m_fatura);
        nome.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :C"));
        nome.setParam(QStringLiteral("C"), usuario);
        const QString quem = Convert::toString(nome.singleValue()).trimmed();
        if (!quem.isEmpty())
            texto += QStringLiteral(", usuário ") + quem;
        if (!ip.isEmpty())
            texto += QStringLiteral(", estação ") + ip;
    }
    return texto + u'.';
}

bool ConversaoPrescricaoSaida::soltaMarcasSemDocumento(qint64 numero, const std::optional<int> &parte)
{
    std::vector<qint64> marcas;
    {
        Query q(m_fatura);
        q.setSql(QStringLiteral("SELECT DISTINCT NUMEROREF FROM NOTAMED2 WHERE ") + condicaoParte(parte)
                 + QStringLiteral(" AND NUMEROREF > 0"));
        q.setParam(QStringLiteral("A_NOTAMED"), numero);
        if (parte)
            q.setParam(QStringLiteral("PARCELA"), *parte);
        for (q.open(); !q.eof(); q.next())
            marcas.push_back(Convert::toInt64(q.value(0)));
    }
    if (marcas.empty())
        return false;
    // Read as committed now: this screen's own reading may predate the deletion.
    Transaction leitura(m_zelva.database());
    leitura.setParams({QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    Query existe(leitura);
    // A mark names an exit or a ward request; a number either still has is kept.
    existe.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :N)\n"
                                 "     + (SELECT COUNT(*) FROM PV1 WHERE NUMERO = :N) FROM RDB$DATABASE"));
    std::vector<qint64> sem;
    for (qint64 m : marcas) {
        existe.setParam(QStringLiteral("N"), m);
        if (Convert::toInt64(existe.singleValue()) == 0)
            sem.push_back(m);
    }
    // Confirmação própria: a read of its own, which wrote nothing, ends here.
    leitura.rollback();
    if (sem.empty())
        return false;
    UnidadeDeTrabalho unidade(m_fatura);
    Query solta(m_fatura);
    solta.setSql(QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = NULL WHERE ") + condicaoParte(parte)
                 + QStringLiteral(" AND NUMEROREF = :MARCA"));
    solta.setParam(QStringLiteral("A_NOTAMED"), numero);
    if (parte)
        solta.setParam(QStringLiteral("PARCELA"), *parte);
    for (qint64 m : sem) {
        solta.setParam(QStringLiteral("MARCA"), m);
        solta.exec();
    }
    unidade.confirma();
    return true;
}

void ConversaoPrescricaoSaida::marcaLinhaPrescricao(qint64 sequencia, qint64 codsaida)
{
    UnidadeDeTrabalho unidade(m_fatura);
    Query q(m_fatura);
    q.setSql(QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = :CODSAIDA WHERE SEQUENCIA = :SEQUENCIA\n"
                            "AND ((NUMEROREF IS NULL) OR (NUMEROREF = 0))"));
    q.setParam(QStringLiteral("CODSAIDA"), codsaida);
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.exec();
    unidade.confirma();
}

void ConversaoPrescricaoSaida::DBGridPDblClick()
{
    Dataset &NotaMed = m_lista.NotaMed;
    if (!NotaMed.active() || NotaMed.isEmpty())
        return;
    Prompter &p = Prompter::current();
    if (!m_dispensaParaPacientes) {
        p.information(QStringLiteral("Estoque não pode dispensar itens para pacientes"));
        return;
    }
    const qint64 numero = NotaMed.fieldByName("A_NOTAMED").asLargeInt();
    const int parte = NotaMed.fieldByName("PARCELA").asInteger();
    const qint64 atendimento = NotaMed.fieldByName("CODIGOCPS").asLargeInt();
    const QVariant marca = NotaMed.fieldByName("NUMEROREF").value();
    const QString impresso = NotaMed.fieldByName("IMPRESSO").asString().trimmed();
    Transaction &fatura = m_fatura;

    if (!NotaMed.fieldByName("MOTIVOALTA").asString().isEmpty()) {
        if (p.confirm(QStringLiteral("Deseja eliminar da tela esta prescrição.\rPaciente se encontra em alta\r"
                                     "Não é correto dispensar para pacientes\rque não estão na unidade"),
                      Prompter::Kind::Warning)) {
            // Lines already dispensed keep the exit that dispensed them.
            UnidadeDeTrabalho unidade(fatura);
            Query q(fatura);
            q.setSql(QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = -1 WHERE A_NOTAMED = :A_NOTAMED\n"
                                    "AND ((NUMEROREF IS NULL) OR (NUMEROREF = 0))"));
            q.setParam(QStringLiteral("A_NOTAMED"), numero);
            q.exec();
            unidade.confirma();
            m_lista.w_ProcessaClick();
        }
        if (parametro("SAIDAALTAINTERNADO") != u"S")
            return;
    }

    // Both timers wait for the conversion and come back as they were.
    PrescricoesSaida::PausaTimers timers(m_lista);

    // A part whose marks name an exit deleted with a cut before the prescription was given
    // back is offered again, rather than "Já dispensado" for ever.
    const std::optional<int> parteMarcada = TodasParcelas ? std::nullopt : std::optional<int>(parte);
    if (!marca.isNull() && Convert::toInt64(marca) > 0 && soltaMarcasSemDocumento(numero, parteMarcada)) {
        Query resta(fatura);
        resta.setSql(QStringLiteral("SELECT COUNT(*) FROM NOTAMED2 WHERE ") + condicaoParte(parteMarcada)
                     + QStringLiteral(" AND ((NUMEROREF IS NULL) OR (NUMEROREF = 0))"));
        resta.setParam(QStringLiteral("A_NOTAMED"), numero);
        if (parteMarcada)
            resta.setParam(QStringLiteral("PARCELA"), *parteMarcada);
        if (Convert::toInt64(resta.singleValue()) == 0) {
            p.information(QStringLiteral("Já dispensado") + quemDispensou(numero, parteMarcada));
            return;
        }
    } else if (!marca.isNull() && Convert::toInt64(marca) != 0) {
        p.information(QStringLiteral("Já dispensado"));
        return;
    }
    if (impresso != u"S" && !NaoFinalizada) {
        p.information(QStringLiteral("Prescrição não está finalizada"));
        return;
    }

    // The exit shown before the conversion: where a conversion that writes nothing leaves the screen.
    const qint64 anterior = m_documento.NumeroMostrado();
    // The include step tells why it could not start a new exit (an earlier exit incomplete).
    if (!IniciaNovaSaida())
        return;
    if (RecusaAlta(atendimento, !SemChecarAlta))
        return;

    const std::optional<int> parteDispensada = TodasParcelas ? std::nullopt : std::optional<int>(parte);
    TMostraPrescricao &visualizador = TMostraPrescricao::Instancia(m_ctx, fatura, m_zelva, &m_documento);
    visualizador.Prepara(numero, parteDispensada);
    if (!visualizador.Mostra()) {
        Saida1.cancel();
        m_documento.VaiParaUltimo();
        return;
    }

    Saida1.fieldByName("CCUSTO").setValue(visualizador.CCusto);
    Saida1.fieldByName("CODIGOINT").setValue(atendimento);
    // Without a treatment chosen in the viewer the prescription's own applies, when it has one.
    const QVariant tratamento =
        Convert::toInt64(visualizador.Tratamento) != 0 ? visualizador.Tratamento : visualizador.TratamentoPrescricao();
    if (Convert::toInt64(tratamento) != 0)
        Saida1.fieldByName("TRATAMENTO").setValue(tratamento);
    Saida1.fieldByName("PRESCRICAO").setValue(numero);
    Saida1.fieldByName("PEDIDO").setValue(parte);

    // The part is claimed before anything is issued: of two workstations converting it from
    // lists up to 90 seconds old, the second finds nothing left to claim. The header and the
    // claim are one unit: a workstation that loses (the part claimed by another, or being
    // claimed at this instant) writes nothing at all, not even an empty exit.
    struct Reivindicada {
        qint64 sequencia;
        QVariant anterior;
    };
    std::vector<Reivindicada> reivindicadas;
    qint64 codsaida = 0;
    QString perdeu;
    {
        UnidadeDeTrabalho reivindicacao({&Saida1.transaction(), &fatura});
        // The header keeps the server's time of day its new record took.
        GravaMantendoHora();
        // The exit is the one its insert returned, never one found again by prescription and part.
        codsaida = m_documento.NumeroMostrado();

        Query livres(fatura);
        livres.setSql(QStringLiteral("SELECT SEQUENCIA, NUMEROREF FROM NOTAMED2 WHERE ") + condicaoParte(parteDispensada)
                      + QStringLiteral(" AND ((NUMEROREF IS NULL) OR (NUMEROREF = 0))"));
        Query claim(fatura);
        claim.setSql(QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = :CODSAIDA WHERE ") + condicaoParte(parteDispensada)
                     + QStringLiteral(" AND ((NUMEROREF IS NULL) OR (NUMEROREF = 0))"));
        for (Query *q : {&livres, &claim}) {
            q->setParam(QStringLiteral("A_NOTAMED"), numero);
            if (parteDispensada)
                q->setParam(QStringLiteral("PARCELA"), *parteDispensada);
        }
        claim.setParam(QStringLiteral("CODSAIDA"), codsaida);
        for (livres.open(); !livres.eof(); livres.next())
            reivindicadas.push_back({Convert::toInt64(livres.value(0)), livres.value(1)});
        livres.close();
        // The claim is confirmed before any line is issued, and each line then commits on its
        // own (a refused line must roll back alone, which a unit spanning the lines could not
        // do). What is claimed is written down in the stock database, committed before the
        // claim: a conversion cut from here on leaves there exactly the lines it did not
        // reach, for the next opening of this workstation's exit screen to give back.
        Query pendente(Saida1.transaction());
        pendente.setSql(QStringLiteral("INSERT INTO PRESCRICAOCONVERSAO (CODSAIDA, SEQUENCIA, ANTERIOR, CONEXAO)\n"
                                       "VALUES (:C, :S, :A, CURRENT_CONNECTION)"));
        pendente.setParam(QStringLiteral("C"), codsaida);
        for (const Reivindicada &r : reivindicadas) {
            pendente.setParam(QStringLiteral("S"), r.sequencia);
            pendente.setParam(QStringLiteral("A"), r.anterior);
            pendente.exec();
        }
        int claimed = 0;
        try {
            // Another workstation claiming the part at this instant is told below, by name of
            // what it does, not as a lock box.
            const ConflitoTratadoAqui aqui;
            claim.exec();
            claimed = claim.rowsAffected();
        } catch (const DbError &e) {
            if (!e.isLockConflict())
                throw;
            perdeu = QStringLiteral("Prescrição sendo dispensada em outra estação neste momento.\r"
                                    "Nada foi gravado nesta estação.");
        }
        if (claimed > 0)
            reivindicacao.confirma();
        else if (perdeu.isEmpty())
            perdeu = QStringLiteral("Já dispensado") + quemDispensou(numero, parteDispensada);
    }
    if (!perdeu.isEmpty()) {
        // Nothing was written (the unit rolled the header back): the screen goes back to the
        // exit it showed before, not to the winner's, which may still be being filled.
        if (Saida1.isEditing())
            Saida1.cancel();
        if (anterior <= 0 || !m_documento.Mostra(anterior)) {
            // It showed none: read again, the header finds the exit that was never stored.
            Saida1.close();
            Saida1.open();
        }
        p.information(perdeu);
        return;
    }

    // A claimed line that no item reached (suspended, no item in the stock catalogue, or an error
    // that stopped the conversion half-way) is released again, so that it can still be dispensed.
    std::vector<qint64> marcadas;
    const auto soltaNaoAlcancadas = [&] {
        // The prescription first, then the pending list: cut between the two, the next sweep
        // finds the list and giving back again changes nothing.
        UnidadeDeTrabalho unidade({&fatura, &Saida1.transaction()});
        Query solta(fatura);
        solta.setSql(QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = :ANTERIOR WHERE SEQUENCIA = :SEQUENCIA AND NUMEROREF = :CODSAIDA"));
        for (const Reivindicada &r : reivindicadas) {
            if (std::find(marcadas.begin(), marcadas.end(), r.sequencia) != marcadas.end())
                continue;
            solta.setParam(QStringLiteral("ANTERIOR"), r.anterior);
            solta.setParam(QStringLiteral("SEQUENCIA"), r.sequencia);
            solta.setParam(QStringLiteral("CODSAIDA"), codsaida);
            solta.exec();
        }
        // Given back, or reached: nothing of this conversion is pending any more.
        Query fim(Saida1.transaction());
        fim.setSql(QStringLiteral("DELETE FROM PRESCRICAOCONVERSAO WHERE CODSAIDA = :CODSAIDA"));
        fim.setParam(QStringLiteral("CODSAIDA"), codsaida);
        fim.exec();
        unidade.confirma();
    };

    // Lot and expiry are not asked while the prescription fills the exit; afterwards both fields
    // take the lot field's earlier setting.
    ItensSaida::LotesSuspensos lotes = m_itens.SuspendeLotes();
    QStringList naoDispensadas;
    m_foraDoCatalogo.clear();
    m_linhasForaDoCatalogo.clear();

    try {
        Dataset &kits = visualizador.NotaMed2;
        std::vector<qint64> sequencias;
        for (kits.first(); !kits.eof(); kits.next())
            if (kits.fieldByName("SUSPENSO").asString().trimmed() != u"S")
                sequencias.push_back(kits.fieldByName("SEQUENCIA").asLargeInt());
        for (qint64 s : sequencias) {
            // A line dispensed since the list was read (a dose of the schedule) was not claimed.
            const auto reivindicada = [s](const Reivindicada &r) { return r.sequencia == s; };
            if (std::none_of(reivindicadas.begin(), reivindicadas.end(), reivindicada) || !kits.locate(QStringLiteral("SEQUENCIA"), s))
                continue;
            dispensaKitPrescricao(visualizador, codsaida, marcadas);
        }

        if (parte == 1)
            naoDispensadas = IncluiSolucoesPrescricao();
        // A prescribed item that went in as no line is named like a solution that did not.
        std::vector<qint64> naoAlcancadas;
        for (const Reivindicada &r : reivindicadas)
            if (std::find(marcadas.begin(), marcadas.end(), r.sequencia) == marcadas.end()
                && std::find(m_linhasForaDoCatalogo.begin(), m_linhasForaDoCatalogo.end(), r.sequencia)
                       == m_linhasForaDoCatalogo.end())
                naoAlcancadas.push_back(r.sequencia);
        naoDispensadas = m_foraDoCatalogo + itensNaoAlcancados(naoAlcancadas) + naoDispensadas;
    } catch (...) {
        // The lines already issued keep their marks; the rest goes back to the prescription
        // before the error reaches the user.
        try {
            soltaNaoAlcancadas();
        } catch (...) {
            // The error that stopped the conversion is the one the user reads.
        }
        throw;
    }

    lotes.volta();
    visualizador.FechaItens();
    soltaNaoAlcancadas();
    // What the prescription asks and the exit does not carry is never left for the patient's
    // ward to find missing: the pharmacist reads it before the exit is shown as converted.
    AvisaNaoDispensados(codsaida, naoDispensadas);

    m_documento.Mostra(codsaida);
    AlinhaItensPrescricao();
    Saida2.close();
    Saida2.open();
    if (m_lista.FocaData)
        m_lista.FocaData();
}

void ConversaoPrescricaoSaida::dispensaKitPrescricao(TMostraPrescricao &visualizador, qint64 codsaida, std::vector<qint64> &marcadas)
{
    Dataset &kit = visualizador.NotaMed2;
    Dataset &itens = visualizador.Pacote2;
    const qint64 sequencia = kit.fieldByName("SEQUENCIA").asLargeInt();
    const QString posologia = kit.fieldByName("POSOLOGIA").asString();
    const QString seNecessario = kit.fieldByName("SENECESSARIO").asString().trimmed();
    const int quantidadeKit = std::max(1, kit.fieldByName("QUANTIDADE").asInteger());
    const bool dispensaSeNec = parametro("DispensaSeNec") == u"S";
    const bool dispensaSeACM = parametro("DispensaSeACM") == u"S";
    const bool codigoBarra = parametro("codigodebarra") == u"1";
    const bool gradePendentes = parametro("GradeItensPendentes") == u"S";
    Transaction &zelva = Saida1.transaction();


    struct Item {
        qint64 produto;
        int quantidade;
        bool unitario;
    };
    std::vector<Item> lista;
    bool multidose = false;
    for (itens.first(); !itens.eof(); itens.next()) {
        const qint64 produto = itens.fieldByName("CODIGOMM").asLargeInt();
        const Field &q = itens.fieldByName("QUANTIDADE");
        lista.push_back({produto, q.isNull() ? 1 : q.asInteger(),
                         itens.fieldByName("UNITARIO").asString().trimmed() == u"S"});
        Query m(zelva);
        m.setSql(QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE MULTIDOSE = 'S' AND NUMERO = :P"));
        m.setParam(QStringLiteral("P"), produto);
        if (!m.singleValue().isNull())
            multidose = true;
    }

    // Every item of the kit is written, or none: its exit lines, the note of what was not
    // dispensed, the line leaving the pending list and its mark are one unit of work. A
    // conversion cut inside a kit leaves none of it issued and the line pending, for the sweep
    // to give back whole; never a line marked as issued by an exit that holds part of its kit.
    // A line refused or failed rolls back alone, to the savepoint taken before it.
    UnidadeDeTrabalho unidadeKit({&zelva, &m_fatura});
    const auto comando = [&zelva](const char *sql) {
        Query c(zelva);
        c.setSql(QString::fromLatin1(sql));
        c.exec();
    };
    const auto desfazLinha = [&] {
        if (Saida2.isEditing())
            Saida2.cancel();
        comando("ROLLBACK TO SAVEPOINT LINHA_DO_KIT");
    };
    const auto naoDispensado = [&](qint64 produto, const QString &nome) {
        anotaNaoDispensados(codsaida, {QString::number(produto) + u'-' + nome.trimmed()});
        if (gradePendentes)
            m_pedidos.GravaPendente(produto, Saida1.fieldByName("PRESCRICAO").asLargeInt(), Decimal(1));
    };

    // A kit none of whose items the stock's catalogue has is not reached: it goes back.
    bool alcancada = false;
    for (const Item &item : lista) {
        QString nome;
        {
            Query c(zelva);
            c.setSql(QStringLiteral("SELECT NUMERO, A_NOME FROM PRODUTOS WHERE NUMERO = :P"));
            c.setParam(QStringLiteral("P"), item.produto);
            c.open();
            if (c.eof()) {
                for (itens.first(); !itens.eof(); itens.next())
                    if (itens.fieldByName("CODIGOMM").asLargeInt() == item.produto) {
                        m_foraDoCatalogo << QString::number(item.produto) + u'-' + itens.fieldByName("A_NOME").asString().trimmed();
                        m_linhasForaDoCatalogo.push_back(sequencia);
                        break;
                    }
                continue;
            }
            nome = Convert::toString(c.value(1)).trimmed();
        }
        alcancada = true;
        if (dispensaSeNec && (maiusculasAZ(posologia) == QStringLiteral("SE NECESSáRIO") || maiusculasAZ(seNecessario) == u"S"))
            continue;
        if (dispensaSeACM && maiusculasAZ(posologia.left(5)) == QStringLiteral("A.C.M"))
            continue;
        int doses = DosesPorDia(posologia);
        if (quantidadeKit > 1)
            doses *= quantidadeKit;

        if (codigoBarra) {
            const int total = item.quantidade * doses;
            for (int i = 1; i <= total; ++i) {
                const int antes = Saida2.recordCount();
                comando("SAVEPOINT LINHA_DO_KIT");
                m_codigoBarras.LeitorCodigoBarras(nome + u' ' + QString::number(i) + u'/' + QString::number(total));
                if (Saida2.isEditing()) {
                    try {
                        Saida2.post();
                    } catch (const SilentAbort &) {
                        desfazLinha();
                        break;
                    } catch (const DbError &e) {
                        desfazLinha();
                        ControleDeErroException(std::make_exception_ptr(e));
                        break;
                    }
                } else if (Saida2.recordCount() <= antes) {
                    // Nothing was added: whatever the read began is undone with it.
                    comando("ROLLBACK TO SAVEPOINT LINHA_DO_KIT");
                    break;
                }
            }
            continue;
        }

        const int q = item.unitario || multidose ? 1 : item.quantidade * doses;
        const bool porUnidade = m_dispensaQuantidadeTotal.trimmed() == u"N";
        const int linhas = porUnidade ? std::max(0, q) : 1;
        for (int n = 0; n < linhas; ++n) {
            comando("SAVEPOINT LINHA_DO_KIT");
            Saida2.append();
            try {
                Saida2.fieldByName("LOTE").setValue(QStringLiteral(" "));
                Saida2.fieldByName("DATA").setValue(Saida1.fieldByName("DATA").value());
                Saida2.fieldByName("CODIGOMM").setValue(item.produto);
            } catch (const SilentAbort &) {
                desfazLinha();
                break;
            }
            try {
                Saida2.fieldByName("QUANTIDADE").setValue(porUnidade ? 1 : q);
                Saida2.post();
            } catch (const SilentAbort &) {
                desfazLinha();
                naoDispensado(item.produto, nome);
            } catch (const DbError &e) {
                desfazLinha();
                ControleDeErroException(std::make_exception_ptr(e));
                naoDispensado(item.produto, nome);
            } catch (const DataError &e) {
                desfazLinha();
                ControleDeErroException(std::make_exception_ptr(e));
                naoDispensado(item.produto, nome);
            }
        }
    }

    if (!alcancada)
        return;
    // Every item written: the line leaves the pending list and is marked, with its items.
    Query reached(zelva);
    reached.setSql(QStringLiteral("DELETE FROM PRESCRICAOCONVERSAO WHERE CODSAIDA = :C AND SEQUENCIA = :S"));
    reached.setParam(QStringLiteral("C"), codsaida);
    reached.setParam(QStringLiteral("S"), sequencia);
    reached.exec();
    marcaLinhaPrescricao(sequencia, codsaida);
    unidadeKit.confirma();
    if (std::find(marcadas.begin(), marcadas.end(), sequencia) == marcadas.end())
        marcadas.push_back(sequencia);
}

QStringList ConversaoPrescricaoSaida::itensNaoAlcancados(const std::vector<qint64> &sequencias)
{
    QStringList nomes;
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT COALESCE(QUANTIDADE, 1), MEDICAMENT FROM NOTAMED2\n"
                            "WHERE SEQUENCIA = :S AND COALESCE(SUSPENSO, '') <> 'S'"));
    for (const qint64 s : sequencias) {
        q.setParam(QStringLiteral("S"), s);
        q.open();
        if (!q.eof())
            nomes << Convert::toString(q.value(0)).trimmed() + QStringLiteral(" x ") + Convert::toString(q.value(1)).trimmed();
        q.close();
    }
    return nomes;
}

QStringList ConversaoPrescricaoSaida::IncluiSolucoesPrescricao()
{
    const QList<SolucaoPrescrita> linhas =
        SolucoesDaPrescricao(m_fatura, Saida1.fieldByName("PRESCRICAO").value(), false);
    QStringList naoDispensadas;
    for (const SolucaoPrescrita &l : linhas) {
        bool incluida = false;
        if (!l.parametro.isEmpty()) {
            try {
                incluida = m_itens.IncluiSolucao(l.parametro, l.quantidade);
            } catch (const SilentAbort &) {
                if (Saida2.isEditing())
                    Saida2.cancel();
            }
        }
        if (!incluida)
            naoDispensadas << QString::number(l.quantidade) + QStringLiteral(" x ") + l.descricao;
    }
    return naoDispensadas;
}

void ConversaoPrescricaoSaida::anotaNaoDispensados(qint64 codsaida, const QStringList &itens)
{
    QString texto;
    for (const QString &item : itens)
        texto += QStringLiteral("\r\n") + item + QStringLiteral(" não foi dispensado\r\n");
    Query obs(Saida1.transaction());
    obs.setSql(QStringLiteral("UPDATE SAIDA1 SET OBSERVACAO = COALESCE(OBSERVACAO, '') || :TEXTO WHERE CODSAIDA = :C"));
    obs.setParam(QStringLiteral("TEXTO"), texto);
    obs.setParam(QStringLiteral("C"), codsaida);
    obs.exec();
}

void ConversaoPrescricaoSaida::AvisaNaoDispensados(qint64 codsaida, const QStringList &itens)
{
    if (itens.isEmpty())
        return;
    {
        UnidadeDeTrabalho unidade(Saida1.transaction());
        anotaNaoDispensados(codsaida, itens);
        unidade.confirma();
    }
    Prompter::current().warning(QStringLiteral("Itens prescritos que não foram dispensados nesta saída:\r")
                                + itens.join(u'\r'));
}

void ConversaoPrescricaoSaida::AlinhaItensPrescricao()
{
    const QVariant data = Saida1.fieldByName("DATA").value();
    const QVariant ccusto = Saida1.fieldByName("CCUSTO").value();
    const QString dataTexto = data.isNull() ? QString() : data.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    const bool recusaNegativo = m_itens.EstoqueRecusaNegativo();
    Saida2.close();
    Saida2.open();
    Saida2.disableControls();
    struct Fim {
        Dataset &d;
        ~Fim() { d.enableControls(); }
    } fim{Saida2};
    try {
        Saida2.first();
        while (!Saida2.eof()) {
            const Decimal saldo = Saida2.fieldByName("MOSTRASALDO").asDecimal();
            if (!(saldo < Decimal())) {
                const Field &d = Saida2.fieldByName("DATA");
                const QString dl = d.isNull() ? QString() : d.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
                if (Saida2.fieldByName("CCUSTO").asString() != Convert::toString(ccusto) || dl != dataTexto) {
                    Saida2.edit();
                    Saida2.fieldByName("DATA").setValue(data);
                    Saida2.fieldByName("CCUSTO").setValue(ccusto);
                    m_itens.SuspendeRegrasItem = true;
                    struct Volta {
                        bool &suspende;
                        ~Volta() { suspende = false; }
                    } volta{m_itens.SuspendeRegrasItem};
                    Saida2.post();
                }
            } else if (recusaNegativo) {
                const qint64 produto = Saida2.fieldByName("CODIGOMM").asLargeInt();
                Query n(Saida1.transaction());
                n.setSql(QStringLiteral("SELECT TRIM(A_NOME) FROM PRODUTOS WHERE NUMERO = :P"));
                n.setParam(QStringLiteral("P"), produto);
                Prompter::current().warning(QStringLiteral("O item ") + QString::number(produto) + u'-'
                                            + Convert::toString(n.singleValue()) + u'\r'
                                            + QStringLiteral(" não pode ser baixado do estoque, pois deixará o saldo negativo.") + u'\r'
                                            + QStringLiteral("O sistema no momento está configurado para não permitir") + u'\r'
                                            + QStringLiteral("deixar os saldos do estoque negativos. (6350)"));
                Saida2.remove();
                continue;
            }
            Saida2.next();
        }
    } catch (...) {
        // A line the pass could not align stays as it is, and the user is told why.
        if (Saida2.isEditing())
            Saida2.cancel();
        ControleDeErroException(std::current_exception());
    }
}
