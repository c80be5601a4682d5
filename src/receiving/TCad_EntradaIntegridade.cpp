/*
 * Three button handlers work on the entry that is open: one walks the Entra2 dataset and posts a
 * cost into its lines, one compares and rewrites the lines' stock by SQL, and one builds a text
 * from the current line's audit columns. The cost goes through edit and post of the dataset, while
 * the stock repair goes past it and so has to refresh it afterwards. Both changing tools work on
 * m_trZelva; user names are read through the separate TransFatura transaction.
 */
#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

// Maintenance tools of an entry's lines: pricing at stock 1's average cost, the repair of
// lines that move another stock than their header, and who created and changed a line.

namespace {

struct Usuario {
    QString nome, departamento;
};

// Gives an empty Usuario for a null or blank code, when there is no context or sgbd, and when no
// user has that code, so callers test nome instead of handling an error. The LEFT JOIN keeps a
// user without a matching department; only departamento is then empty.
Usuario usuarioFatura(const QVariant &codigo)
{
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty() || !ContextoSistema::existe()
        || !ContextoSistema::atual().sgbd)
        return {};
    Query q(ContextoSistema::atual().sgbd->TransFatura());
    q.setSql(QStringLiteral("SELECT Usuarios.A_NOME, Depto.NOME AS NOME FROM USUARIOS "
                            "LEFT JOIN DEPTO Depto ON ( Depto.DEPTO = Usuarios.DEPTO ) WHERE Usuarios.CODIGO=:CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    if (q.eof())
        return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

// Date-times are formatted here because QVariant's own conversion would give ISO text instead of
// day/month/year. Other values are trimmed, so a column holding only blanks passes the isEmpty
// tests below as empty.
QString texto(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return v.toString().trimmed();
}

} // namespace

void TCad_Entrada::CalcularCustoEntradaClick()
{
    if (tipoEntrada() == u"1") {
        Prompter::current().message(Prompter::Kind::Error,
                                    QStringLiteral("Não pode ser realizado o cálculo para o tipo de entrada selecionado."));
        return;
    }
    for (Entra2.first(); !Entra2.eof(); Entra2.next()) {
        // A line priced zero is filled without asking; any other price needs a Yes. Another answer
        // skips just that line: with prices 0, 12.50 and 0 and a No, the first and third are still
        // recalculated.
        if (Entra2.fieldByName("UNITARIO").asDecimal() != Decimal()
            && Prompter::current().message(Prompter::Kind::Information,
                                           QStringLiteral("O produto já tem valor deseja recalcular o custo?"),
                                           Prompter::Yes | Prompter::No)
                   != Prompter::mrYes)
            continue;
        // Taken once per line and passed as both limits, so the procedure is asked about a single
        // instant.
        const QString agora = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        Query c(m_trZelva);
        // The cost is read as the procedure gives it, four exact places.
        c.setSql(QStringLiteral("SELECT SALDO1, SALDO2, CUSTO1, CUSTO2 FROM PRODUTOCMU(:P, :D1, :D2, 1)"));
        c.setParam(QStringLiteral("P"), Entra2.fieldByName("NUMERO").asLargeInt());
        c.setParam(QStringLiteral("D1"), agora);
        c.setParam(QStringLiteral("D2"), agora);
        c.open();
        // Index 2 is CUSTO1, following the order of the SELECT list; no row gives zero.
        const Decimal custo = c.eof() ? Decimal() : Convert::toDecimal(c.value(2));
        c.close();
        Entra2.edit();
        Entra2.fieldByName("UNITARIO").setAsDecimal(custo);
        Entra2.post();
    }
    Prompter::current().message(Prompter::Kind::Warning, QStringLiteral("Cálculo executado com sucesso"));
}

void TCad_Entrada::VerificaIntegridadeClick()
{
    // STOK is read from the current header row just below, so a row must exist.
    if (!Entra1.active() || Entra1.isEmpty())
        return;
    // Written by statement so that no line rule (lock, rights, balance) stands in the way;
    // the line triggers still move the balances to the right stock.
    const QString stok = Entra1.fieldByName("STOK").asString().trimmed();
    UnidadeDeTrabalho unidade(m_trZelva);
    Query conta(m_trZelva);
    // IS DISTINCT FROM also counts a line whose MOVSTOK is null, which <> would leave out. With
    // header stock 2 and lines on 2, 1 and null, the count is 2.
    conta.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = :E AND MOVSTOK IS DISTINCT FROM :S"));
    conta.setParam(QStringLiteral("E"), NumeroAtual());
    conta.setParam(QStringLiteral("S"), stok);
    const bool reparou = conta.singleValue().toInt() > 0;
    if (reparou) {
        Query q(m_trZelva);
        // The condition is the same as in the count, so lines already on the right stock are not
        // updated and their triggers do not run.
        q.setSql(QStringLiteral("UPDATE ENTRA2 SET MOVSTOK = :S WHERE ENTRADA = :E AND MOVSTOK IS DISTINCT FROM :S"));
        q.setParam(QStringLiteral("E"), NumeroAtual());
        q.setParam(QStringLiteral("S"), stok);
        q.exec();
    }
    // "Com erros" means that differing lines were found and rewritten, not that the check failed.
    Prompter::current().message(Prompter::Kind::Warning, reparou ? QStringLiteral("Verificação concluida com erros")
                                                                 : QStringLiteral("Verificação concluida sem erros"));
    unidade.confirma();
    // The statement changed the rows behind the dataset, which would go on showing the old
    // MOVSTOK.
    if (Entra2.active())
        Entra2.refresh();
}

// Chooses among three texts: creation and last change when USER2 is filled, creation alone when
// only USER1 names someone, and otherwise the same sentence as for no line at all.
QString TCad_Entrada::TextoAuditoriaItem()
{
    if (!Entra2.active() || Entra2.isEmpty())
        return QStringLiteral("Nenhuma Informação Disponível sobre autoria da informação");
    auto v = [this](const char *c) { return Entra2.fieldByName(QString::fromLatin1(c)).value(); };
    const QString user1 = texto(v("USER1")), user2 = texto(v("USER2"));
    const QString ip = texto(v("IP")), versao = texto(v("VERSAO")), ip1 = texto(v("IP1")), versao1 = texto(v("VERSAO1"));
    // Closes both audit texts, after a blank line; SEQUENCIA 1234 gives "Rastreabilidade: R1234".
    const QString rastreio = QStringLiteral("\r") + QStringLiteral("\r") + QStringLiteral("Rastreabilidade: R")
                             + texto(v("SEQUENCIA"));
    const Usuario criou = usuarioFatura(v("USER1"));
    if (!user2.isEmpty()) {
        const Usuario mudou = usuarioFatura(v("USER2"));
        QString t;
        // The creation block depends on the name being found, but the change block below is
        // written even when the lookup of USER2 comes back empty.
        if (!criou.nome.isEmpty())
            t += QStringLiteral("Responsável pela inclusão/Geração: ") + user1 + QStringLiteral(" - ") + criou.nome
                 + QStringLiteral("\r") + QStringLiteral("Departamento do Usuário: ") + criou.departamento
                 + QStringLiteral("\r") + QStringLiteral("Data da inclusão: ") + texto(v("DATA1")) + QStringLiteral("\r");
        if (!ip.isEmpty())
            t += QStringLiteral("Ip da máquina de inclusao:") + ip + QStringLiteral("\r");
        if (!versao.isEmpty())
            t += QStringLiteral("Versão na inclusao:") + versao + QStringLiteral("\r");
        t += QStringLiteral("\r") + QStringLiteral("Responsável pela ultima alteração: ") + user2 + QStringLiteral(" - ")
             + mudou.nome + QStringLiteral("\r") + QStringLiteral("Departamento do Usuário: ") + mudou.departamento
             + QStringLiteral("\r") + QStringLiteral("Data da alteração: ") + texto(v("DATA2")) + QStringLiteral("\r");
        if (!ip1.isEmpty())
            t += QStringLiteral("Ip da máquina da alteração:") + ip1 + QStringLiteral("\r");
        if (!versao1.isEmpty())
            t += QStringLiteral("Versão na alteração:") + versao1;
        return t + rastreio;
    }
    // A creator code of "0" counts as no creator and falls through to the final sentence.
    if (!user1.isEmpty() && user1 != u"0") {
        QString t = QStringLiteral("Responsável pela inclusão: ") + user1 + QStringLiteral(" - ") + criou.nome
                    + QStringLiteral("\r") + QStringLiteral("Departamento do Usuário: ") + criou.departamento
                    + QStringLiteral("\r") + QStringLiteral("Data da inclusão: ") + texto(v("DATA1")) + QStringLiteral("\r");
        if (!ip.isEmpty())
            t += QStringLiteral("Ip da máquina da inclusao:") + ip + QStringLiteral("\r");
        if (!versao.isEmpty())
            t += QStringLiteral("Versão na inclusao:") + versao;
        return t + rastreio;
    }
    return QStringLiteral("Nenhuma Informação Disponível sobre autoria da informação");
}

void TCad_Entrada::AuditoriaItemClick()
{
    Prompter::current().message(Prompter::Kind::Information, TextoAuditoriaItem());
}
