#pragma once

// The maintenance request screen's logic over copies of the demo databases (main, stock,
// assets and images), with the assets database's requests emptied, a user.ini of the test's
// own and helpers that play the maintenance service's system and another workstation on the
// assets database through the test's own attachment.

#include "core/TDadosAmbiente.h"
#include "integrations/TCad_SolManutencao.h"
#include "report/ReportDocument.h"
#include "support/ComandosSql.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class AmbienteSolManutencao : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("2");
        gravaDireito(a.dbs.fatura(), 2, QStringLiteral("Solictação de Manutenção"), QStringLiteral("SSSS"));
        userIni(QStringLiteral("setor=4"));
        executa(a.dbs.patrim(), QStringLiteral("DELETE FROM AGENDA"), {});
    }
    void TearDown() override { sol.reset(); }

    void userIni(const QString &main)
    {
        const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini"));
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly)) {
            f.write((QStringLiteral("[main]\n") + main + u'\n').toUtf8());
            f.close();
        }
        a.ctx.setIniUsuario(std::make_unique<IniFile>(caminho));
    }

    // A request written by another workstation: its key.
    qint64 criaSolicitacao(int usuario, int setor = 4, const QString &assunto = QStringLiteral("OUTRA"),
                           const QDateTime &data = QDateTime(QDate::currentDate(), QTime(0, 0)),
                           const QTime &hora = QTime(9, 0))
    {
        return executa(a.dbs.patrim(), QStringLiteral("INSERT INTO AGENDA (INDICE, DATA, HORA, DESCRICAO, TIPO, SETOR, PRIORIDADE, "
                                      "STATUS, AVALIACAO, USER1, DATA1) VALUES (0, :DATA, :HORA, :ASSUNTO, "
                                      "'Manutenção Corretiva', :SETOR, 1, 0, '0', :USUARIO, :DATA) RETURNING INDICE"),
                       {{QStringLiteral("DATA"), data},
                        {QStringLiteral("HORA"), QDateTime(QDate(1899, 12, 30), hora)},
                        {QStringLiteral("ASSUNTO"), assunto},
                        {QStringLiteral("SETOR"), setor},
                        {QStringLiteral("USUARIO"), usuario}})
            .toLongLong();
    }

    int linhasDa(qint64 indice)
    {
        return le(a.dbs.patrim(), QStringLiteral("SELECT COUNT(*) FROM AGENDAPATRIM WHERE AGENDA = :A"), {{QStringLiteral("A"), indice}})
            .toInt();
    }

    TCad_SolManutencao &abre()
    {
        sol.reset();
        sol = std::make_unique<TCad_SolManutencao>(*a.dados);
        sol->Cria();
        return *sol;
    }

    // A saved request of the logged user with the subject given.
    qint64 novaSolicitacao(const QString &assunto = QStringLiteral("MONITOR SEM IMAGEM"))
    {
        sol->Incluir();
        sol->Agenda.fieldByName("DESCRICAO").setAsString(assunto);
        sol->Gravar();
        return sol->SolicitacaoMostrada();
    }

    Field &campo(const char *nome) { return sol->Agenda.fieldByName(QLatin1String(nome)); }
    Field &linha(const char *nome) { return sol->AgendaPatrim.fieldByName(QLatin1String(nome)); }

    AmbienteDados a{TestDatabases::Content::Demo,
                    {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("patrim"), QStringLiteral("imagens")}};
    std::unique_ptr<TCad_SolManutencao> sol;
};

// Every text of every page of a laid-out report, in order.
inline QStringList textosDoDocumento(const ReportDocument &doc)
{
    QStringList r;
    for (const ReportPage &p : doc.pages)
        for (const ReportItem &i : p.items)
            if (!i.text.isEmpty())
                r << i.text;
    return r;
}
