#pragma once

#include "core/TDadosAmbiente.h"
#include "labels/TImpEtiqueta.h"
#include "support/ComandosSql.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// A golden printer job of tests/labels/golden; with ZELVARO_REGRAVA_GOLDEN set, regrava() writes
// it anew from what the program sent and golden() answers nothing to compare with.
inline QByteArray golden(const QString &nome)
{
    QFile f(QDir(QStringLiteral(ZELVARO_ETIQUETAS_GOLDEN)).filePath(nome + QStringLiteral(".prn")));
    if (qEnvironmentVariableIsSet("ZELVARO_REGRAVA_GOLDEN"))
        return {};
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

inline void regrava(const QString &nome, const QByteArray &bytes)
{
    if (!qEnvironmentVariableIsSet("ZELVARO_REGRAVA_GOLDEN"))
        return;
    QFile f(QDir(QStringLiteral(ZELVARO_ETIQUETAS_GOLDEN)).filePath(nome + QStringLiteral(".prn")));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The label screen over empty copies of the main and stock databases: stock 1 prints the
// pharmacist line, stock 2 (BARRAS "N") does not; a company with a tax number, a logged user,
// a product and a kit of the billing catalogue. The printer port is a file in the test's folder,
// named by the user.ini there.
class EtiquetaAmbiente : public ::testing::Test {
protected:
    EtiquetaAmbiente() : a{TestDatabases::Content::Empty, {QStringLiteral("fatura"), QStringLiteral("zelva")}} {}

    void SetUp() override
    {
        Database &z = a.dbs.zelva();
        Database &f = a.dbs.fatura();
        ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME) VALUES (1, 'ALMOXARIFADO')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, BARRAS) VALUES (2, 'FARMÁCIA', 'N')"));
        ASSERT_DB(f.executeImmediate("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL, CNPJ) VALUES (1, 'HOSPITAL', '11.222.333/0001-81')"));
        ASSERT_DB(f.executeImmediate("INSERT INTO USUARIOS (CODIGO, A_CPF, APELIDO, A_NOME, DEPTO) "
                                     "VALUES (1, '12345678909', 'ANA', 'ANA MARIA DOS SANTOS SILVA', 1)"));
        ASSERT_DB(f.executeImmediate("INSERT INTO MATMED (CODIGOMM, A_NOME) VALUES (123, 'AMOXICILINA 500MG')"));
        ASSERT_DB(f.executeImmediate("INSERT INTO PACOTE1 (PACOTE, NOME) VALUES (77, 'KIT PARTO NORMAL')"));
        pacote = le(f, "SELECT MAX(PACOTE) FROM PACOTE1").toInt();
        ASSERT_DB(a.cria(QStringLiteral("1")));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        ASSERT_DB(a.dados->MudaEmpresa(1));
        Dataset &vendedor = a.dados->Vendedor();
        vendedor.setParam(QStringLiteral("CODIGO"), 1);
        ASSERT_DB(vendedor.open());
        ASSERT_DB(a.dados->Estoque().open());
        a.dados->Estoque().locate(QStringLiteral("ESTOQUE"), 1);
        userIni();
    }

    void TearDown() override { tela.reset(); }

    void parametroEmpresa(const QString &nome, const QString &valor)
    {
        a.ctx.VetorConfig.prepend(nome);
        a.ctx.VetorConfigVal.prepend(valor);
    }
    // user.ini with the port and the given further lines (of [etiqueta] unless they open a section).
    void userIni(const QString &etiqueta = {}, const QString &porta = {})
    {
        QFile f(QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[impressao]\nportprint=%1\nportprint2=%1\n[etiqueta]\n%2\n")
                    .arg(porta.isEmpty() ? arquivoPorta() : porta, etiqueta)
                    .toUtf8());
    }
    QString arquivoPorta() const { return QDir(a.dbs.folder()).filePath(QStringLiteral("porta.prn")); }
    // What the port holds; "<ausente>" when nothing opened it.
    QByteArray porta() const
    {
        QFile f(arquivoPorta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    void apagaPorta() { QFile::remove(arquivoPorta()); }

    TImpEtiqueta &abre()
    {
        tela = std::make_unique<TImpEtiqueta>(a.sgbd->TransZelva(), a.dados.get());
        tela->FormCreate();
        tela->FormActivate();
        return *tela;
    }
    // Row `r` of the grid: columns 1 to 7.
    void linha(int r, const QStringList &colunas)
    {
        tela->StringGrid1[r] = QStringList{QString::number(r)} + colunas;
        while (tela->StringGrid1[r].size() < ColunaEtiqueta::Colunas)
            tela->StringGrid1[r].append(QString());
    }
    QStringList mensagens() const { return a.prompter.texts(); }

    AmbienteDados a;
    std::unique_ptr<TImpEtiqueta> tela;
    int pacote = 0; // the kit's number, which the database gives
};
