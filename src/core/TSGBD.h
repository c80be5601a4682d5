#pragma once

#include <QString>

#include <array>
#include <exception>
#include <memory>
#include <vector>

class Database;
class Dataset;
class IniFile;
class Transaction;

// The connection module: owns one connection and one transaction for each database of the
// system and configures them, on construction, from config.ini and user.ini in the given
// folder (the executable's). Nothing is connected here: each connection attaches when it is
// first used. Each transaction is its connection's default transaction and goes with it.
//
// The main database (Fatura) and the stock database (Zelva) always exist: their accessors
// return references, and when config.ini names no path for either or the path cannot be
// configured, start-up reports it and asks the program to end (terminateRequested()). The
// other databases are optional: a connection whose path config.ini leaves empty is destroyed
// and its accessor returns nullptr for the rest of the run.
//
// Created first at start-up and kept for the run; screens and datasets refer to its
// connections and must not outlive it. Not copyable or movable: the connections' hooks point
// back at it.
//
//   TSGBD sgbd(QCoreApplication::applicationDirPath());
//   if (sgbd.terminateRequested())
//       return 1;
//   Query q(sgbd.TransZelva());
//   if (Database *cep = sgbd.CEP()) ...
class TSGBD {
public:
    // Connection tags, the indexes of vBancoAtivo. Suporte has none.
    enum Tag : int {
        TagFatura = 1,
        TagZelva = 2,
        TagPatrim = 3,
        TagCEP = 4,
        TagImagens = 5,
        TagFinanceiro = 6,
        TagContabil = 7,
        TagPacsdb = 8,
    };
    static constexpr int TagCount = 8;

    explicit TSGBD(const QString &folder);
    ~TSGBD();
    TSGBD(const TSGBD &) = delete;
    TSGBD &operator=(const TSGBD &) = delete;

    Database &Fatura() const { return *banco(Conexao::Fatura); }
    Database &Zelva() const { return *banco(Conexao::Zelva); }
    Database *Patrim() const { return banco(Conexao::Patrim); }
    Database *CEP() const { return banco(Conexao::CEP); }
    Database *Imagens() const { return banco(Conexao::Imagens); }
    Database *Financeiro() const { return banco(Conexao::Financeiro); }
    Database *Contabil() const { return banco(Conexao::Contabil); }
    Database *Pacsdb() const { return banco(Conexao::Pacsdb); }
    Database *Suporte() const { return banco(Conexao::Suporte); }

    Transaction &TransFatura() const { return *transacao(Conexao::Fatura); }
    Transaction &TransZelva() const { return *transacao(Conexao::Zelva); }
    Transaction *TransPatrim() const { return transacao(Conexao::Patrim); }
    Transaction *TransCEP() const { return transacao(Conexao::CEP); }
    Transaction *TransImagens() const { return transacao(Conexao::Imagens); }
    Transaction *TransFinanceiro() const { return transacao(Conexao::Financeiro); }
    Transaction *TransContabil() const { return transacao(Conexao::Contabil); }
    Transaction *TransPacsdb() const { return transacao(Conexao::Pacsdb); }
    Transaction *TransSuporte() const { return transacao(Conexao::Suporte); }

    // The client's record (CNPJ, NOME, LOGO) in the support database, chosen by the parameter
    // CNPJ. Each post is committed at once and the record read again.
    Dataset &Cadastro() const { return *m_cadastro; }
    void CadastroAfterPost(Dataset &ds);

    // True while the connection with this tag (1 to 8) is connected.
    bool vBancoAtivo(int tag) const;

    // Every connection configured for this run, the main database first.
    std::vector<Database *> Bancos() const;

    // The main database could not be configured: the message was shown and the program must
    // end without showing any window.
    bool terminateRequested() const { return m_terminar; }

    // The after-connect and after-disconnect hooks of every connection.
    void FaturaAfterConnect(Database &db);
    void FaturaAfterDisconnect(Database &db);

    // A fatal database error is ending the program (set by the error translation).
    bool ErroFinal = false;
    // Cleared before a database error is translated.
    bool RecuperarErro = true;

private:
    enum class Conexao { Fatura, Zelva, Patrim, CEP, Imagens, Financeiro, Contabil, Pacsdb, Suporte, Count };
    struct Caminho;

    void DataModuleCreate();
    void criaConexoes();
    void criaCadastro();
    QString caminhoPreset(const QString &nome) const;
    void configuraCredenciais(const IniFile &xConfig, const QString &cripto, QString &chave);
    void configuraCaminho(const IniFile &xConfig, const Caminho &c, const QString &cripto, const QString &chave);
    void configuraSuporte(const IniFile &xConfig, const QString &cripto, const QString &chave);
    void destroi(Conexao c);
    static bool obrigatoria(Conexao c);

    Database *banco(Conexao c) const { return m_bancos[size_t(c)].get(); }
    Transaction *transacao(Conexao c) const;

    QString m_folder;
    std::array<std::unique_ptr<Database>, size_t(Conexao::Count)> m_bancos;
    std::array<bool, TagCount + 1> m_bancoAtivo{};
    // After the connections: it goes before them.
    std::unique_ptr<Dataset> m_cadastro;
    bool m_terminar = false;
};
