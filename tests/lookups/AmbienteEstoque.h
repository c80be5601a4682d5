#pragma once

#include "core/TDadosAmbiente.h"
#include "support/ComandosSql.h"

#include <QDir>
#include <QFile>

// The running program's databases (empty copies of the main and stock databases), with the
// rows a test writes committed on the transaction the lookups read through, and a user.ini
// beside the program.
//
//   AmbienteEstoque a;
//   a.zelva("INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'UN')");
//   a.cria("2");
struct AmbienteEstoque {
    AmbienteEstoque() : ambiente(TestDatabases::Content::Empty, {QStringLiteral("fatura"), QStringLiteral("zelva")}) {}

    void cria(const QString &estoque = QStringLiteral("1")) { ambiente.cria(estoque); }

    void zelva(const QString &sql) { executa(ambiente.sgbd->TransZelva(), sql); }
    void fatura(const QString &sql) { executa(ambiente.sgbd->TransFatura(), sql); }

    void userIni(const QString &texto)
    {
        QFile f(QDir(ambiente.dbs.folder()).filePath(QStringLiteral("user.ini")));
        if (f.open(QIODevice::WriteOnly))
            f.write(texto.toUtf8());
    }

    void parametro(const QString &nome, const QString &valor)
    {
        ambiente.ctx.VetorConfig << nome;
        ambiente.ctx.VetorConfigVal << valor;
    }

    // The values of a column of every row of a dataset.
    static QStringList coluna(Dataset &ds, const QString &campo)
    {
        QStringList valores;
        Field &f = ds.fieldByName(campo);
        for (int i = 0; i < ds.recordCount(); ++i)
            valores << ds.valueAt(i, f).toString();
        return valores;
    }

    AmbienteDados ambiente;
};
